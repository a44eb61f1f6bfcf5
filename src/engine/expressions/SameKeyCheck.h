#pragma once
// CreateSameKeyCheck: a check that holds while the values that some decision variables take
// all lead to one and the same key (a section, a teacher, ...). A value that leads to no key
// breaks the check on its own.

#include <vector>

#include "core/CFastObList.h"

class CCheck;
class CObject;
class CParameterNetworkBase;
class CPodmienkaBase;
class CSIEkvivalenciaPool;

/// One decision variable and the key each of its values leads to (null: no key).
struct SSameKeyRow {
    CParameterNetworkBase* m_pVariable = nullptr;
    std::vector<CObject*> m_keys;        ///< one entry per value index
};

/// Per distinct key a year-level count of the value nodes that lead to it; the check watches
/// the count of keys in use with allowed value 1. The values without a key are counted twice,
/// so that one of them alone exceeds 1. The acceptance bound is the number of key nodes less
/// one. The nodes go into pOwner. An unassigned variable leads nowhere.
CCheck* CreateSameKeyCheck(CPodmienkaBase* pPodmienka, CSIEkvivalenciaPool* pPool, const std::vector<SSameKeyRow>& table,
                           CFastObList* pOwner);

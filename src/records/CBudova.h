#pragma once
// CBudova: a building that classrooms stand in. A named group of rooms; the
// generator's constraints on changing buildings use it.

#include "model/CRokObject.h"

class CBudovaHelper;

class CBudova : public CRokObject {
    DECLARE_DYNCREATE(CBudova)
public:
    CBudova();
    ~CBudova() override;

    CBudovaHelper* m_pHelper = nullptr;  ///< the solver's building helper while a model exists (not owned)
    CBudovaHelper* GetLinkedObject() const { return m_pHelper; }

    /// True when both the name and the short name are empty (such buildings are dropped on load).
    bool IsUnnamed() const { return m_strName.empty() && m_strShortName.empty(); }

    /// The common record part, then the name and the short name.
    void Serialize(CArchive& ar) override;
};

#pragma once
// The breaks of the bell schedule as the solver model reads them: whether a break
// stands between two periods for a class (or for the whole school), and the
// period-level nodes that mark the periods following a break.

#include "core/CFastObList.h"

class CRok;
class CSIEkvivalenciaPool;
class CSInteger;
class CTrieda;

/// True when a break stands between period nPeriod - 1 and nPeriod and applies to the class
/// (null: the breaks of the default bell); with bMarkedOnly only breaks marked as big breaks.
/// A break applies to a class when it belongs to every bell or to the class's bell.
bool HasBreakBeforePeriod(const CRok& rok, const CTrieda* pTrieda, int nPeriod, bool bMarkedOnly);

/// A period-level constant on the day-and-period partition: 1 at every period p >= 2 of every
/// day that follows a break (a big break with bMarkedOnly) of the class, 0 elsewhere.
CSInteger* BuildBreakNode(CSIEkvivalenciaPool& pool, const CRok& rok, const CTrieda* pTrieda, bool bMarkedOnly,
                          CFastObList* pOwner);

// CAlgoritmus: error items of the timetable check.

#include "engine/model/CAlgoritmus.h"
#include "engine/search/CPriebeznyProblem.h"

void CAlgoritmus::BuildErrorList(CFastObList& items, int, bool) { items.RemoveAll(); }
void CAlgoritmus::CollectErrors(CFastObList&, int, int) {}
void CAlgoritmus::GroupErrorItems(CFastObList&, const CFastObList&) {}
void CAlgoritmus::MergeRepeatedErrorItems(CFastObList&) {}
CPriebeznyProblem* CAlgoritmus::FindWatchUnit() const { return nullptr; }
std::int64_t CAlgoritmus::PointsPerWeek() const { return 0; }
void CAlgoritmus::CountViolatedChecks() {}

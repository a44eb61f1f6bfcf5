// CAlgoritmus: the end optimisation of points and the steps that prepare the checks.

#include "engine/model/CAlgoritmus.h"

void CAlgoritmus::OptimizePoints() {}
void CAlgoritmus::OptimizeByTightening() {}
void CAlgoritmus::OptimizeByPenalty() {}
void CAlgoritmus::OptimizeByWeight() {}
void CAlgoritmus::RequireAll() {}
void CAlgoritmus::RequireAssignedNow() {}
void CAlgoritmus::RestoreStoredValues() {}
void CAlgoritmus::RefreshChecks(bool) {}
void CAlgoritmus::RelaxChecks(CFastObList*) {}
void CAlgoritmus::TightenAllowances(const CFastObList&, int, bool, bool) {}
bool CAlgoritmus::WriteDeveloperFile(const std::string&, const std::string&) { return false; }

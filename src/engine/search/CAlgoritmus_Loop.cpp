// CAlgoritmus: the placement loop over the search order.

#include "engine/model/CAlgoritmus.h"
#include "engine/search/CPriebeznyProblem.h"

bool CAlgoritmus::RunMainLoop() { return false; }
bool CAlgoritmus::PlaceDirect() { return false; }
bool CAlgoritmus::PlaceWithTries() { return false; }
bool CAlgoritmus::KickOut() { return false; }
void CAlgoritmus::CollectKickCandidates(CFastObList&) {}
void CAlgoritmus::ReportProgress(bool) {}

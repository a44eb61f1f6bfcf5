// CAlgoritmus: the run driver (generation modes, passes, batch modes), the run clock and
// the result message.

#include "engine/model/CAlgoritmus.h"
#include "engine/search/CAlgRiesenie.h"

bool CAlgoritmus::Run(const CFastObList&, int) { return false; }
bool CAlgoritmus::RunForObject(CObject*, CFastObList& out) { out.RemoveAll(); return false; }
bool CAlgoritmus::RunAll() { CFastObList out; return RunForObject(nullptr, out); }
int CAlgoritmus::ReportResult(const std::string&, int) { return 0; }
std::string CAlgoritmus::FormatResultLines() { return {}; }
void CAlgoritmus::StartRunClock(bool) {}
void CAlgoritmus::StopRunClock() {}

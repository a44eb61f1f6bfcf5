// Records every new year starts with: the grades, the importance records and the
// default settings with their copy of the record palette.

#include "model/CRok.h"
#include "records/CDefNastavenie.h"
#include "records/CGrade.h"
#include "records/CImportanceObj.h"

void CRok::CreateDefaultRecords() {}

#include "lessons/CKarta.h"

#include "model/RokTypes.h"

IMPLEMENT_DYNCREATE(CKarta, CRokObject)

CKarta::CKarta() { m_nTableType = RokTableCards; }

CKarta::~CKarta() = default;

// The lesson record is not part of the build yet, so a card answers for a lesson
// without restrictions and of one period; these read the lesson once it exists.
const CObdobie* CKarta::GetLessonTermDefinition() const { return nullptr; }
const CObdobie* CKarta::GetLessonTyzdenDefinition() const { return nullptr; }
const CObdobie* CKarta::GetLessonDenDefinition() const { return nullptr; }
int CKarta::GetLessonTermsMask() const { return 0; }
int CKarta::GetLessonLength() const { return 0; }

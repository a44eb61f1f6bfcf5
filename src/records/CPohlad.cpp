/*
 * Defines timetable views: the records that form the rows, the texts and colours on the cards, the
 * name, the picture and the sort order. Nearly everything follows from the view type, looked up in
 * one static table or switched on; a custom view instead brings its own class and teacher lists
 * and keeps its own name. Several answers also depend on the year, such as its special mode and
 * whether it has seminar lessons. While a card is being placed, GetSlotState rates one cell for
 * it. The archive and JSON forms read the type first, because the later steps depend on it.
 */
#include "records/CPohlad.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/CFastObList.h"
#include "core/JSONNode.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/PositionMask.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CZiak.h"

IMPLEMENT_DYNCREATE(CPohlad, CRokObject)

namespace {

struct PohladTypeInfo {
    int nType;
    const char* pszJson;  ///< "typ", null when the type has none
    const char* pszName;  ///< default name (a text id, or "Master"), null when none
    const char* pszIcon;  ///< skin icon stem, null: the record's picture
    int nRowType;         ///< ObjectTypeCode of the rows
};

// A type without an entry here has no JSON name, default name or icon, and its rows are classes.
// The row type given for the custom view is not used, since GetRowObjectType decides that one from
// the lists.
constexpr PohladTypeInfo kPohladTypes[] = {
    {PohladClasses, "classes", "#1683", "schedule", ObjectTypeClass},
    {PohladObsolete, nullptr, "#1684", nullptr, ObjectTypeClass},
    {PohladCustom, "custom", "#1682", nullptr, ObjectTypeClass},
    {PohladTeachers, "teachers", "#1676", "teacher", ObjectTypeTeacher},
    {PohladRooms, "classrooms", "#1085", "room", ObjectTypeRoom},
    {PohladLessonGrid, "lessongrid", "#3107", "grid", ObjectTypeClass},
    {PohladSupervision, "classroomsupervision", "#3121", "supervisions", ObjectTypeRoom},
    {PohladSubjects, "subjects", "#1021", "subject", ObjectTypeSubject},
    {PohladStudents, "students", "#2604", "seminar", ObjectTypeStudent},
    {PohladSeminarColumns, nullptr, "#3305", nullptr, ObjectTypeStudent},
    {PohladSeminarPicks, nullptr, "#3306", nullptr, ObjectTypeStudent},
    {PohladUnfulfilled, nullptr, "#3606", "student_edit", ObjectTypeStudent},
    {PohladSeminarDivisions, nullptr, "#3651", nullptr, ObjectTypeStudent},
    {PohladMaster, nullptr, "Master", "schedule", ObjectTypeSchoolYear},
};

// Gives null for a type outside the table, which can happen because Serialize takes the type from
// the archive as it stands. Callers test for it.
const PohladTypeInfo* FindPohladTypeInfo(int nType) {
    for (const PohladTypeInfo& info : kPohladTypes)
        if (info.nType == nType) return &info;
    return nullptr;
}

/// "typ" names in the order ExchangeEnum looks them up.
constexpr JSONEnumPair kPohladTypPairs[] = {
    {"classes", PohladClasses},
    {"teachers", PohladTeachers},
    {"classrooms", PohladRooms},
    {"lessongrid", PohladLessonGrid},
    {"classroomsupervision", PohladSupervision},
    {"subjects", PohladSubjects},
    {"students", PohladStudents},
    {"custom", PohladCustom},
    {nullptr, 0},
};

/// JSON names of the card text kinds 0..17 (empty: none).
const char* const kPohladTextKindNames[18] = {
    "", "subjects", "teachers", "classes", "groupnames",     "classrooms", "buildings", "", "", "seminargroup",
    "", "",         "",         "",        "students_count", "",           "",          "",
};

/// Highest stored period number a view keeps; a later one reads as the last usable.
constexpr int kPohladMaxPeriod = 32;

/// Writes the kinds' names as an array member, skipping kinds without a name; reading
/// takes element i for kind i (the first kind 0..nMaxKind with that name, else 0).
void ExchangePohladKinds(JSONNode& node, const char* pszKey, bool bWrite, int* pKinds, int nCount, int nMaxKind,
                         const char* (*pfnName)(int)) {
    JSONNode* pArray = node.ExchangeArrayMember(pszKey, bWrite);
    // Without an array the kinds keep the values they had.
    if (!pArray) return;
    if (bWrite) {
        for (int i = 0; i < nCount; ++i) {
            const char* pszName = pfnName(pKinds[i]);
            if (*pszName) pArray->AddArrayItem(JSONNode::String)->SetString(pszName);
        }
        return;
    }
    for (int i = 0; i < nCount; ++i) {
        // Clearing first means that a short array or an unknown name leaves kind 0. With the
        // single element "teachers", three text kinds become 2, 0, 0.
        pKinds[i] = 0;
        if (i >= pArray->GetItemCount()) continue;
        const std::string text = pArray->GetItem(i)->GetValueText();
        for (int k = 0; k <= nMaxKind; ++k) {
            // Kinds without a name are passed over, so an empty text cannot match one of them.
            if (*pfnName(k) && text == pfnName(k)) {
                pKinds[i] = k;
                break;
            }
        }
    }
}

/// A custom view's record list as an array of ids; reading resolves each id in the
/// lookup list and keeps an id that names no record as a null entry.
void ExchangePohladIds(JSONNode& node, const char* pszKey, bool bWrite, CXList& list, const CFastObList* pLookup) {
    if (bWrite) {
        JSONNode* pArray = node.AddMemberNew(pszKey, JSONNode::Array);
        for (CObject* p : list) {
            const auto* pRecord = static_cast<const CRecord*>(p);
            // The list may hold null entries; each is written as a JSON null so that the other
            // records keep their positions.
            if (pRecord)
                pArray->AddArrayItem(JSONNode::Integer)->SetInt(pRecord->GetRecordId());
            else
                pArray->AddArrayItem(JSONNode::Null);
        }
        return;
    }
    const JSONNode* pArray = node.FindChild(pszKey);
    // A missing member leaves the list as it was, while an empty array clears it.
    if (!pArray || pArray->GetKind() != JSONNode::Array) return;
    list.RemoveAll();
    for (int i = 0; i < pArray->GetItemCount(); ++i) {
        const JSONNode* pItem = pArray->GetItem(i);
        CObject* pFound = nullptr;
        if (pLookup && !pItem->IsNull()) pFound = FindRokObjectById(*pLookup, static_cast<int>(pItem->GetInt()));
        list.AddTail(pFound);
    }
}

/// A mask holds an index; a negative index matches anything.
bool PohladMaskHolds(int nMask, int nIndex) { return nIndex < 0 || (nMask & IndexToMask(nIndex)) != 0; }

/// An allowed-set definition holds an index; a negative index, or no definition, matches.
bool PohladDefinitionHolds(const CObdobie* pDef, int nIndex) {
    return nIndex < 0 || !pDef || pDef->ContainsIndex(nIndex);
}

bool RokHasSeminarLessons(const CRok& rok) {
    for (const CHodina* p : rok.m_lstHodiny)
        if (p->IsSeminar()) return true;
    return false;
}

}  // namespace

CPohlad::CPohlad(int nType) : m_nType(nType) {
    UpdateObjectKinds();
    SetDefaultName();
    m_nRowHeightPercent = 100;
    // SetDefaultName has just given a classes view the periods 0 to 9, so both period fields must
    // be set after that call.
    m_nFirstPeriod = -1;
    m_nLastPeriod = -1;
}

CPohlad::~CPohlad() = default;

// --- names and kinds --------------------------------------------------------------------

std::string CPohlad::GetDefaultName(int nType) {
    const PohladTypeInfo* pInfo = FindPohladTypeInfo(nType);
    if (!pInfo || !pInfo->pszName) return {};
    // A leading "#" marks a text id to translate; another name, such as "Master", is used
    // literally.
    if (pInfo->pszName[0] != '#') return pInfo->pszName;
    return LoadTranslatedString(pInfo->pszName);
}

const char* CPohlad::GetTypeJsonName(int nType) {
    const PohladTypeInfo* pInfo = FindPohladTypeInfo(nType);
    return pInfo && pInfo->pszJson ? pInfo->pszJson : "";
}

// Gives a built-in view its name in the current language, replacing the one it had. A custom view
// gets the default only while its name is empty, so a name chosen for it survives, and a type
// missing from the table keeps its name.
void CPohlad::SetDefaultName() {
    if (m_nType == PohladCustom) {
        if (m_strName.empty()) m_strName = GetDefaultName(PohladCustom);
        return;
    }
    if (m_nType == PohladClasses) {
        m_nFirstPeriod = 0;
        m_nLastPeriod = 9;
    }
    if (FindPohladTypeInfo(m_nType)) m_strName = GetDefaultName(m_nType);
}

// Derives the card texts and colours from the type and the year, discarding earlier choices. Slots
// are cleared first, so a type that fills only the first one shows one line. The result goes stale
// when the mode, the seminar lessons or a custom view's lists change, and the method must then run
// again.
void CPohlad::UpdateObjectKinds() {
    m_nCardText[0] = m_nCardText[1] = m_nCardText[2] = PohladTextNone;
    m_nCardColor[1] = 0;
    m_nCardColor[0] = 2;
    const int nMode = m_pRok ? m_pRok->m_nSpecialMode : 0;
    const bool bModeOneOrTwo = nMode == 1 || nMode == 2;
    const bool bSeminars = m_pRok && RokHasSeminarLessons(*m_pRok);
    int* t = m_nCardText;
    switch (m_nType) {
    case PohladClasses:
        t[0] = PohladTextSubjects;
        if (bModeOneOrTwo) {
            t[1] = PohladTextSeminarGroup;
            t[2] = PohladTextStudentsCount;
        }
        // Seminar lessons alone fill only the second line; the students' count on the third needs
        // mode 1 or 2.
        if (bSeminars) t[1] = PohladTextSeminarGroup;
        break;
    case PohladTeachers:
        t[0] = nMode == 1 ? PohladTextSubjects : PohladTextClasses;
        if (bSeminars) t[1] = PohladTextSeminarGroup;
        // Both conditions write the second line, so their order matters: in mode 1 with seminar
        // lessons the cards show subjects and the students' count, not the seminar group.
        if (bModeOneOrTwo) t[1] = PohladTextStudentsCount;
        break;
    case PohladSubjects:
        t[0] = PohladTextTeachers;
        if (bSeminars) t[1] = PohladTextSeminarGroup;
        if (bModeOneOrTwo) {
            t[1] = PohladTextSeminarGroup;
            t[2] = PohladTextStudentsCount;
        }
        break;
    case PohladStudents:
    case PohladUnfulfilled: t[0] = PohladTextSubjects; break;
    case PohladMaster:
        t[0] = PohladTextSubjects;
        if (bModeOneOrTwo) t[1] = PohladTextStudentsCount;
        break;
    case PohladRooms:
    case PohladSupervision: t[0] = PohladTextClasses; break;
    case PohladLessonGrid:
        t[0] = PohladTextCount;
        if (bModeOneOrTwo) t[1] = PohladTextStudentsCount;
        break;
    case PohladSeminarColumns:
        t[0] = PohladTextSeminarGroup;
        m_nCardColor[0] = 0;
        break;
    case PohladSeminarPicks:
        t[0] = PohladTextSubjects;
        m_nCardColor[0] = 0;
        break;
    case PohladSeminarDivisions:
        t[0] = PohladTextGroupNames;
        m_nCardColor[0] = 0;
        break;
    case PohladCustom:
        // A custom view of teachers names the classes on its cards, one of classes the
        // subjects; without a year it gets nothing.
        if (m_pRok) t[0] = ShowsTeachers() ? PohladTextClasses : PohladTextSubjects;
        break;
    default: break;
    }
}

// Null entries do not count, so a custom view whose teacher ids all failed to resolve shows
// classes.
bool CPohlad::ShowsTeachers() const {
    if (m_nType != PohladCustom) return false;
    for (const CObject* p : m_teachers)
        if (p) return true;
    return false;
}

// The highest filled slot decides, so a gap still takes up a line: kinds 1, 0, 14 need three
// lines. A card with no kinds at all still has one.
int CPohlad::GetCardLineCount() const {
    if (m_nCardText[2] != 0) return 3;
    if (m_nCardText[1] != 0) return 2;
    return 1;
}

const char* CPohlad::GetCardTextKindName(int nKind) {
    if (nKind < 0 || nKind >= static_cast<int>(std::size(kPohladTextKindNames))) return "";
    return kPohladTextKindNames[nKind];
}

// Colours share the text names for kinds 1 to 6. The JSON reader tries colour kinds up to 9, but 7
// to 9 have no name here and so are not matched.
const char* CPohlad::GetCardColorKindName(int nKind) {
    return nKind >= 1 && nKind <= 6 ? kPohladTextKindNames[nKind] : "";
}

// These are translated names for display; the JSON names come from GetCardTextKindName and do not
// depend on the language. Kinds without a case give an empty text.
std::string CPohlad::GetCardContentItemName(int nKind) {
    switch (nKind) {
    case 1: return LoadTranslatedString("#1011");
    case 2: return LoadTranslatedString("#1048");
    case 3: return LoadTranslatedString("#1035");
    case 4: return LoadTranslatedString("#1101");
    case 5: return LoadTranslatedString("#1092");
    case 6: return LoadTranslatedString("#2967");
    case 7: return LoadTranslatedString("#1266");
    case 8: return LoadTranslatedString("#3324");
    case 9: {
        std::string text = LoadTranslatedString("#3529");
        // Drops the last colon, full stop or comma and whatever follows it, then trims blanks:
        // "Name: " would become "Name". Earlier marks stay, so "A, B:" becomes "A, B".
        const std::size_t nCut = text.find_last_of(":.,");
        if (nCut != std::string::npos) text.erase(nCut);
        TrimSpaces(text);
        return text;
    }
    case 14: return LoadTranslatedString("#3838");
    case 15: return LoadTranslatedString("#3492") + " / " + LoadTranslatedString("#3838");
    default: return {};
    }
}

// --- rows ---------------------------------------------------------------------------------

int CPohlad::GetRowObjectType() const {
    if (m_nType == PohladCustom) return ShowsTeachers() ? ObjectTypeTeacher : ObjectTypeClass;
    const PohladTypeInfo* pInfo = FindPohladTypeInfo(m_nType);
    return pInfo ? pInfo->nRowType : ObjectTypeClass;
}

void CPohlad::GetRowObjects(CFastObList& out) const {
    out.RemoveAll();
    // Handled before the test for a year because the lists belong to the view itself. When both
    // lists have records, the teachers win and the classes are not shown.
    if (m_nType == PohladCustom) {
        out.AppendCObList(ShowsTeachers() ? m_teachers : m_classes);
        return;
    }
    if (!m_pRok) return;
    const CRok& rok = *m_pRok;
    // Types that show a selection must be handled here: supervision rows are rooms and unfulfilled
    // rows are students, so the general switch below would list every room or student.
    switch (m_nType) {
    case PohladSupervision:
        for (CUcebna* p : rok.m_lstUcebne)
            if (p->m_bNeedsSupervision) out.Add(p);
        return;
    case PohladUnfulfilled:
        for (CZiak* p : rok.m_lstZiaci)
            if (p->CountUnfulfilled() > 0) out.Add(p);
        return;
    case PohladMaster: out.Add(m_pRok); return;
    default: break;
    }
    switch (GetRowObjectType()) {
    case ObjectTypeTeacher: out.Append(rok.m_lstUcitelia); break;
    case ObjectTypeSubject: out.Append(rok.m_lstPredmety); break;
    case ObjectTypeRoom: out.Append(rok.m_lstUcebne); break;
    case ObjectTypeStudent: out.Append(rok.m_lstZiaci); break;
    default: out.Append(rok.m_lstTriedy); break;
    }
}

// Only the types named here depend on the year's content; the others are available even without a
// year.
bool CPohlad::IsAvailable() const {
    switch (m_nType) {
    case PohladObsolete: return false;
    case PohladRooms: return m_pRok && !m_pRok->m_lstUcebne.IsEmpty();
    case PohladStudents:
    case PohladUnfulfilled: return m_pRok && !m_pRok->m_lstZiaci.IsEmpty();
    case PohladMaster: return m_pRok && m_pRok->m_nSpecialMode == 1;
    default: return true;
    }
}

float CPohlad::GetSortKey() const {
    switch (m_nType) {
    case PohladMaster: return 0.5f;
    case PohladClasses: return 1.0f;
    case PohladTeachers: return 2.0f;
    case PohladRooms: return 3.0f;
    case PohladSubjects: return 4.0f;
    case PohladStudents: return 5.0f;
    case PohladUnfulfilled: return 6.0f;
    case PohladSupervision: return 7.0f;
    case PohladLessonGrid: return 8.0f;
    // Custom views follow the built-in ones in order of record id: id 25 gives 9.025. The cast to
    // unsigned turns a negative id into a huge number, which puts that view after even the default
    // 100.
    case PohladCustom: return 9.0f + static_cast<float>(static_cast<unsigned>(m_nRecordId)) / 1000.0f;
    default: return 100.0f;
    }
}

const char* CPohlad::GetIconName() const {
    const PohladTypeInfo* pInfo = FindPohladTypeInfo(m_nType);
    return pInfo && pInfo->pszIcon ? pInfo->pszIcon : "";
}

// A type's icon takes precedence over the record's own picture: a teachers view gives
// "teacher_32.png" whatever m_strPictureName holds.
std::string CPohlad::GetPictureFile() const {
    const char* pszIcon = GetIconName();
    if (*pszIcon) return std::string(pszIcon) + "_32.png";
    return m_strPictureName;
}

// Here the record's own picture comes first and the type only supplies the fallback, the reverse
// of CPohlad::GetPictureFile.
std::string CPohladSeminar::GetPictureFile() const {
    if (!m_strPictureName.empty()) return "views/" + m_strPictureName;
    return m_nType == PohladSeminarColumns ? "views/subjects_columns.png" : "views/subjects_bystudent.png";
}

// --- empty cells while placing -------------------------------------------------------------

int CPohlad::GetSlotState(CMHodina& desc, int t, int w, int d, int p, int nLessonFlags) const {
    // The state is 0 when a rule excludes the cell and 4 when nothing stands against it; a term
    // conflict or time off can lower it, and 100 reports that a teacher or class already has a
    // card there. Negative indexes match anything in the mask and definition tests.
    const int nRows = GetRowObjectType();
    // Student rows only ask whether a card of the lessons covers the slot. Time off and other
    // cards play no part.
    if (nRows == ObjectTypeStudent) {
        for (CObject* pObject : desc.m_lstHodina) {
            const auto* pHodina = static_cast<const CHodina*>(pObject);
            for (CObject* pCard : pHodina->m_lstKarty)
                if (static_cast<const CKarta*>(pCard)->CoversSlot(t, w, d, p)) return 4;
        }
        return 0;
    }
    if (nRows == ObjectTypeRoom) {
        // For room rows, placed cards settle the answer alone: 4 where one of them lies, 0
        // elsewhere. Only when none is placed do the general rules below apply.
        bool bHasPlaced = false;
        for (CObject* pObject : desc.m_lstKarta) {
            const auto* pKarta = static_cast<const CKarta*>(pObject);
            if (!pKarta->IsPlaced()) continue;
            bHasPlaced = true;
            if (pKarta->CoversSlot(t, w, d, p)) return 4;
        }
        if (bHasPlaced) return 0;
    }

    int nResult = 4;
    for (CObject* pObject : desc.m_lstKarta) {
        const auto* pKarta = static_cast<const CKarta*>(pObject);
        const CHodina* pHodina = pKarta->m_pHodina;
        if (!pHodina) continue;
        const int nLessonTerms = pKarta->GetLessonTermsMask();
        // A card already lying in this term, week and day is exempt from the lesson's definitions,
        // so its present position stays valid even if they exclude it. The period is not compared.
        const bool bPlacedHere = pKarta->IsPlaced() && PohladMaskHolds(nLessonTerms, t) &&
                                 PohladMaskHolds(pKarta->m_nWeeks, w) && PohladMaskHolds(pKarta->m_nDays, d);
        // One card that the definitions exclude rules out the cell for the whole descriptor.
        if (!bPlacedHere &&
            !(PohladDefinitionHolds(pHodina->m_pTermDef, t) && PohladDefinitionHolds(pHodina->m_pTyzdenDef, w) &&
              PohladDefinitionHolds(pHodina->m_pDenDef, d)))
            return 0;
        if (t >= 0 && !(pKarta->IsPlaced() && PohladMaskHolds(nLessonTerms, t))) {
            // The lesson already has a placed card, but its terms do not include t, so the cell
            // drops to 2. Plain assignment is enough because the result is still 4 or 2 at this
            // point; after the time-off pass it could raise a lower value.
            const bool bPlacedElsewhere = pHodina->FindPlacedKarta() && !PohladMaskHolds(nLessonTerms, t);
            if (bPlacedElsewhere || !PohladDefinitionHolds(pHodina->m_pTermDef, t)) nResult = 2;
        }
    }

    // Lowers the result to the smallest time-off value found: 4 followed by values 2 and 0 ends at
    // 0. A record without a time-off table sets no limit.
    auto timeOff = [&](const CFastObList& records) {
        for (CObject* pObject : records) {
            CVolno* pVolno = static_cast<CRokObject*>(pObject)->m_pVolno;
            if (pVolno) nResult = std::min(nResult, pVolno->AccessCellsAt(t, w, d, p, nullptr, CVolno::OpMin));
        }
    };
    // Runs before the teacher, subject and class lists are read below; keep that order.
    desc.Validate(CMHodina::kValidLists);
    timeOff(desc.m_lstUcitel);
    timeOff(desc.m_lstPredmet);
    // The cards' own classes and rooms count as their teachers do: a period where the class
    // (or the one room a slot allows, or a room a card holds) has time off "no" is no place
    // for them, whichever rows the view shows.
    timeOff(desc.m_lstTrieda);
    // Collects rooms without duplicates, so a room held by several cards is asked once.
    CFastObList rooms;
    for (CObject* pObject : desc.m_lstKarta) {
        const auto* pKarta = static_cast<const CKarta*>(pObject);
        for (int k = 0; k < CKarta::kSlotCount; ++k)
            if (CUcebna* pUcebna = pKarta->GetUcebnaInSlot(k)) rooms.AddUnique(pUcebna);
        const CHodina* pHodina = pKarta->m_pHodina;
        if (!pHodina) continue;
        for (int k = 0; k < pHodina->GetSlotCount() && k < CHodina::kMaxSlots; ++k) {
            const auto& allowed = pHodina->m_aResolvedUcebne[static_cast<std::size_t>(k)];
            // Time off of an allowed room counts only when it is the sole choice. With two or
            // more, another room might still be free, so none of them limits the cell.
            if (allowed.GetCount() == 1) rooms.AddUnique(allowed.GetAt(0));
        }
    }
    timeOff(rooms);

    // A cell already at 0 stays 0; otherwise an occupied slot replaces the state, so 2 becomes
    // 100.
    if (nResult >= 1) {
        CFastObList taken;
        // The check looks at the side that the rows do not show: teachers for class rows and
        // classes for teacher rows. Room rows show neither, so both are checked, and other row
        // types skip the check.
        if (nRows == ObjectTypeClass || nRows == ObjectTypeRoom)
            for (CObject* pTeacher : desc.m_lstUcitel)
                static_cast<CRokObject*>(pTeacher)->CollectKartaAtSlot(taken, t, w, d, p, nLessonFlags);
        if (nRows == ObjectTypeTeacher || nRows == ObjectTypeRoom)
            for (CObject* pClass : desc.m_lstTrieda)
                static_cast<CRokObject*>(pClass)->CollectKartaAtSlot(taken, t, w, d, p, nLessonFlags);
        if (!taken.IsEmpty()) nResult = 100;
    }
    return nResult;
}

// --- forms ----------------------------------------------------------------------------------

void CPohlad::Serialize(CArchive& ar) {
    CRokObject::Serialize(ar);
    // Storing writes a single layout with the last period ahead of the first. Loading must read
    // the fields in the same order and supply defaults for those an older file version lacks.
    if (ar.IsStoring()) {
        ar.Exchange(m_strName);
        ar << static_cast<std::int32_t>(m_nType) << static_cast<std::int32_t>(m_nLastPeriod)
           << static_cast<std::int32_t>(m_nFirstPeriod);
        m_classes.SerializeIds(ar, nullptr);
        ar << static_cast<std::int32_t>(m_nRowHeightPercent);
        m_teachers.SerializeIds(ar, nullptr);
        for (int n : m_nCardText) ar << static_cast<std::int32_t>(n);
        for (int n : m_nCardColor) ar << static_cast<std::int32_t>(n);
        return;
    }

    const int v = GetFileVersion();
    ar.Exchange(m_strName);
    ar.ExchangeInt(m_nType);
    // Must follow the type and come before the period fields, because for a classes view it also
    // sets the periods that are read next.
    SetDefaultName();

    m_nFirstPeriod = 0;
    ar.ExchangeInt(m_nLastPeriod);
    if (v >= 61) {
        ar.ExchangeInt(m_nFirstPeriod);
        // An unusable first period falls back to 0, the value that files before version 61 get as
        // well.
        if (m_nFirstPeriod > kPohladMaxPeriod || m_nFirstPeriod < 0) m_nFirstPeriod = 0;
    }
    // A last period of 40 becomes 31, while 32 itself is kept.
    if (m_nLastPeriod > kPohladMaxPeriod) m_nLastPeriod = kPohladMaxPeriod - 1;

    if (v <= 215) {
        // The old cell block: r x c values nobody reads any more, then the day switches.
        std::int32_t nRows = 0, nCols = 0;
        ar >> nRows >> nCols;
        // Multiplied in 64 bits because two 32-bit counts can exceed 32 bits. The block must fit
        // in the bytes left at four per cell, so wrong counts end in a format error instead of a
        // long loop.
        const std::int64_t nCells = static_cast<std::int64_t>(nRows) * nCols;
        if (nRows < 0 || nCols < 0 || static_cast<std::uint64_t>(nCells) * 4 > ar.GetRemaining())
            CArchive::ThrowBadFormat("Bad cell block of a view definition");
        for (std::int64_t i = 0; i < nCells; ++i) {
            std::int32_t nSkipped = 0;
            ar >> nSkipped;
        }
        int nDays = 0;
        // The number of day switches depends on the version, and reading the wrong number would
        // shift all later fields. Only the switches that are on are counted: 1, 1, 1, 1, 1, 0, 0
        // gives five days.
        const int nDayValues = v <= 22 ? 7 : 10;
        for (int i = 0; i < nDayValues; ++i) {
            std::int32_t nDay = 0;
            ar >> nDay;
            if (nDay != 0) ++nDays;
        }
        if (m_nType == PohladClasses && m_pRok) {
            // These files kept the year's calendar in its classes view.
            if (nDays > 0)
                m_pRok->SetObdobieCounts(m_pRok->GetObdobieCount(ObdobieTerms), m_pRok->GetObdobieCount(ObdobieWeeks),
                                         nDays);
            // Needs the last period as read and limited above, so it has to run before the period
            // fields of built-in views are reset to -1 at the end.
            m_pRok->SetPeriodCount(m_nLastPeriod);
            m_pRok->EnableZeroPeriod(!m_pRok->IsZeroPeriodOff());
        }
    }

    // Ids are looked up in the year's class list, so the year's classes need to be there before
    // its views are loaded.
    m_classes.SerializeIds(ar, m_pRok ? &m_pRok->m_lstTriedy : nullptr);
    m_nRowHeightPercent = 100;
    if (v >= 57) ar.ExchangeInt(m_nRowHeightPercent);
    if (v >= 61)
        m_teachers.SerializeIds(ar, m_pRok ? &m_pRok->m_lstUcitelia : nullptr);
    else
        m_teachers.RemoveAll();
    if (v >= 105) {
        for (int& n : m_nCardText) ar.ExchangeInt(n);
        for (int& n : m_nCardColor) ar.ExchangeInt(n);
    } else {
        // Files before version 105 hold no card kinds. Deriving them has to wait until the lists
        // are read, because a custom view's text depends on whether it shows teachers.
        UpdateObjectKinds();
    }
    // Whether the stored card kinds of the built-in views stay is a timetable setting the
    // document reads after the year: it applies it through CRok::ApplyPohladKindsSetting.
    if (m_nType != PohladCustom) m_nFirstPeriod = m_nLastPeriod = -1;
}

void CPohlad::ExchangeJson(JSONNode& node, bool bWrite) {
    // On writing, a type without a JSON name, such as the master view, leaves "typ" out. On
    // reading, the type has to come first, since it decides below whether the name and lists are
    // read.
    if (!bWrite || *GetTypeJsonName(m_nType)) node.ExchangeEnum(m_nType, "typ", bWrite, kPohladTypPairs);
    ExchangePohladKinds(node, "texttables", bWrite, m_nCardText, 3, 17, &CPohlad::GetCardTextKindName);
    ExchangePohladKinds(node, "colortables", bWrite, m_nCardColor, 2, 9, &CPohlad::GetCardColorKindName);
    // A built-in view ends here: its name follows from the type and its rows from the year, so
    // neither is exchanged.
    if (m_nType != PohladCustom) return;
    node.ExchangeString(m_strName, "name", bWrite);
    ExchangePohladIds(node, "classids", bWrite, m_classes, m_pRok ? &m_pRok->m_lstTriedy : nullptr);
    ExchangePohladIds(node, "teacherids", bWrite, m_teachers, m_pRok ? &m_pRok->m_lstUcitelia : nullptr);
}

// CPredmet: construction, the archive form (with the old subject-name
// translation), the JSON form, the exchange row, lessons and list texts.

#include "records/CPredmet.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/CFastObList.h"
#include "core/Importance.h"
#include "core/JSONNode.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CPrintTextKarta.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/DbFields.h"
#include "model/IRokDocument.h"
#include "platform/CArchive.h"
#include "platform/CodePage.h"
#include "platform/Translate.h"
#include "records/CGrade.h"
#include "records/CTypPredmetu.h"
#include "records/CUcebna.h"
#include "records/CVolno.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

// Moves a subject between memory and its outside forms (the versioned archive, the JSON tree and
// the exchange row) and works out the figures and texts that lists show for it. Much of the data
// belongs to the year behind m_pRok: lessons, requests, rooms and grades are found there by
// pointer or id, so the methods that need a year test for it first. Loading rooms takes two steps:
// Serialize keeps only placeholders or plain ids, and ResolvePendingUcebnaIds has to run once the
// year's rooms exist. Custom texts and the partner id are not fields of the subject but entries in
// its custom field set, which setters create when it is absent.
IMPLEMENT_DYNCREATE(CPredmet, CRokObject)

namespace {
constexpr const char* kCustomText3375 = "#3375";

/// First format versions of the subject's items.
enum : int {
    // An item is in a file when the file's version is at least the item's number, so these values
    // are tied to files already written. The numbers do not give the order in the archive, which
    // is that of the statements in Serialize: the room list test (269) comes before the reserved
    // value (16).
    kVerName2 = 55,
    kVerLimits = 6,            // needs preparation, question marks, rooms
    kVerRoomList = 269,        // allowed rooms as a record-id list (legacy values gone)
    kVerReserved = 16,
    kVerDoubleSpan = 45,
    kVerOldPicture = 113,
    kVerOldPictureKept = 205,  // from here the old picture text is discarded
    kVerVolno = 116,
    kVerMaxStudents = 222,
    kVerContractWeight = 231,
    kVerLunch = 232,
    kVerDistribution = 257,
    kVerPerStudent = 281,
    kVerGrade = 282,
    kVerCustomText = 297,
    kVerTemporary = 302,
    kVerTemporaryKey = 306,
    kVerDistrib = 308,
    kVerNumber = 309,
    kVerMinStudents = 328,
};

// The null entry ends the table, so new pairs go before it.
const JSONEnumPair kDistribPairs[] = {{"U", 1}, {"", 0}, {nullptr, 0}};

/// Answers plain ids for a record without a year (no special rooms, no lookups).
class CNoUcebnaResolver : public IUcebnaResolver {
public:
    // Used by ExchangeJson when it writes a subject that has no year. Null and 0 as answers mean
    // that no room counts as special.
    CRecord* FindUcebnaById(int) const override { return nullptr; }
    CRecord* GetSpecialUcebna(int) const override { return nullptr; }
    int GetSpecialUcebnaKind(const CRecord*) const override { return 0; }
};

/// The first n characters of a UTF-8 text (a stray byte counts as one character).
std::string FirstChars(const std::string& text, int n) {
    // Cuts between whole characters, never inside one: a two-byte letter followed by an ASCII
    // letter gives three bytes for n = 2. A text shorter than n characters comes back whole.
    std::size_t pos = 0;
    for (int i = 0; i < n && pos < text.size(); ++i) {
        const std::size_t len = Utf8SequenceLength(std::string_view(text).substr(pos));
        // A length of 0 marks a byte that starts no valid sequence; stepping over it by one byte
        // keeps the loop moving.
        pos += len == 0 ? 1 : len;
    }
    return text.substr(0, pos);
}

// --- old default subject names -------------------------------------------------------------

/// In the table texts '?' stands for U+FFFD, which the old documents hold as the raw
/// bytes EF BF BD in place of the letters their code page lost. No table text holds a
/// real '?'.
struct LegacyNameRow {
    const char* pszName1;
    const char* pszName2;  ///< null when the row has one text
    const char* pszTextId;
    const char* pszAbbrev;
};

// The whole text has to match and the first matching row wins, so a name should stand in one row
// only. The '?' marks have to go through ExpandLegacyNameText before a comparison.
const LegacyNameRow kLegacyNames[] = {
    {"Anglick? jazyk", "Angol nyelv", "#2580", ""},
    {"Biol?gia", nullptr, "#2581", "B"},
    {"Dejepis", "T?rt?nelem", "#2582", "Gt"},
    {"Etick? v?chova", "Etikai nevel?s", "#2583", ""},
    {"Fyzika", "Fizika", "#2584", ""},
    {"Hudobn? v?chova", "Zenei nevel?s", "#2585", ""},
    {"Ch?mia", "K?mia", "#2586", ""},
    {"Informatika", "Sz?m?t?stechnika", "#2587", "I"},
    {"Konverz?cia z Angli?tiny", "Angol t?rsalg?s", "#2588", "KE"},
    {"Matematika", nullptr, "#2589", "M"},
    {"Nemeck? jazyk", "N?met nyelv", "#2590", "D"},
    {"Ob?ianska n?uka", "Polg?ri nevel?s", "#2591", "Gl"},
    {"Pestovate?sk? pr?ce", "Mez?gazdas?gi gyakorlat", "#2592", "La"},
    {"Pracovn? vyu?ovanie", "Munk?ra nevel?s", "#2593", "W"},
    {"Pr?rodopis", "Term?szetrajz", "#2594", ""},
    {"Rusk? jazyk", "Orosz nyelv", "#2595", ""},
    {"Slovensk? jazyk", "Szlov?k nyelv", "#2596", ""},
    {"Technick? pr?ce", "M?szaki gyakorlat", "#2597", "T"},
    {"Telesn? v?chova", "Testnevel?s", "#2598", "S"},
    {"Vedenie dom?cnosti", "H?ztart?si nevel?s", "#2599", "H"},
    {"Volite?n? predmet", "V?laszthat? tant?rgy", "#2600", "F"},
    {"V?tvarn? v?chova", "K?pz?m?v?szeti nevel?s", "#2601", ""},
    {"Z?klady techniky", "Technika alapjai", "#2602", "Tech"},
    {"Zemepis", "F?ldrajz", "#2603", "G"},
};

}  // namespace

// Turns a table text into the bytes an old file holds. "Biol?gia" has 8 characters and becomes 10
// bytes, because the one '?' grows to three.
std::string ExpandLegacyNameText(const char* pszText) {
    std::string out;
    for (const char* p = pszText; *p; ++p) {
        if (*p == '?')
            out += "\xEF\xBF\xBD";
        else
            out += *p;
    }
    return out;
}

// The argument name is both input and output: on a match it receives the translated text,
// otherwise it keeps the caller's value. shortName is rewritten in both cases, from the first two
// characters of whatever name then holds, unless the row supplied "G". The result tells only
// whether a row matched.
bool TranslateLegacyPredmetName(const std::string& stored, std::string& name, std::string& shortName) {
    shortName.clear();
    bool bMatched = false;
    for (const LegacyNameRow& row : kLegacyNames) {
        if (stored == ExpandLegacyNameText(row.pszName1) ||
            (row.pszName2 && stored == ExpandLegacyNameText(row.pszName2))) {
            name = TranslateText(row.pszTextId);
            shortName = row.pszAbbrev;
            bMatched = true;
            break;
        }
    }
    // The abbreviations come from the old language; the translated name gives a better
    // short name. Only "G" stays.
    if (shortName != "G") shortName = FirstChars(name, 2);
    return bMatched;
}

// --- construction ---------------------------------------------------------------------------

CPredmet::CPredmet() {
    // The subject owns the time-off grid and the list made here, and the destructor deletes them.
    // Serialize and ExchangeJson use m_pVolno without a null test, so it has to exist from
    // construction on.
    CreateCustomFields(CustomFieldTableSubjects);
    m_pVolno = new CVolno(VolnoKindSubject);
    m_pVolno->SetOwner(this);
    m_pList = new CXList;
}

CPredmet::~CPredmet() {
    delete m_pVolno;
    m_pVolno = nullptr;
    delete m_pList;
    m_pList = nullptr;
}

void CPredmet::AttachOwner(CObject* pOwner) {
    CRokObject::AttachOwner(pOwner);
    // The grid's owner is the subject itself, not pOwner, so the subject passes itself again
    // whenever its own owner is set.
    if (m_pVolno) m_pVolno->SetOwner(this);
}

void CPredmet::AttachToRok(CRok* pRok) { AttachOwner(pRok); }

void CPredmet::ResolvePendingUcebnaIds() {
    // Without a year nothing is resolved and the pending ids stay for a later call.
    if (!m_pRok) return;
    // Placeholders may stand for ordinary or special rooms, so both lists are offered together.
    CFastObList rooms;
    rooms.Append(m_pRok->m_lstUcebne);
    rooms.Append(m_pRok->m_lstSpecialUcebne);
    GetUcebne().ResolvePlaceholders(rooms);
    // Ids from files before version 269 are looked up among the ordinary rooms only; an id without
    // a room is dropped.
    for (int nId : m_aLegacyUcebnaIds)
        if (CUcebna* pUcebna = m_pRok->m_lstUcebne.FindById(nId)) GetUcebne().AddTail(pUcebna);
    // Emptying the list keeps a second call from adding the same rooms again.
    m_aLegacyUcebnaIds.clear();
}

// --- archive --------------------------------------------------------------------------------

void CPredmet::Serialize(CArchive& ar) {
    // Reading and writing share one sequence of statements, so an item's place here is its place
    // in the file. A new item needs its own version test and belongs after the last one; moving or
    // removing a read shifts everything behind it.
    const bool bStoring = ar.IsStoring();
    const int nVersion = bStoring ? kCurrentFileVersion : GetFileVersion();
    const IRokDocument* pDoc = m_pRok ? m_pRok->m_pDocument : nullptr;

    CRokObject::Serialize(ar);

    std::string storedName;
    // 1-3: names (the stored overrides win when writing), the second string.
    if (bStoring) {
        ar << (m_strStoredName.empty() ? m_strName : m_strStoredName);
        ar << (m_strStoredShortName.empty() ? m_strShortName : m_strStoredShortName);
    } else {
        // storedName is taken here because the replacements below change m_strName, while the old
        // name table has to be compared with the text as the file holds it.
        ar.ReadText(m_strName, &storedName);
        ar >> m_strShortName;
        ReplaceSpecialCharsInName(m_strName);
        ReplaceSpecialCharsInName(m_strShortName);
    }
    if (nVersion >= kVerName2) ar.Exchange(m_strName2);
    // Old default names hold bytes the archive's code page turns into other letters: the
    // table is compared with what the file holds.
    if (!bStoring && pDoc && pDoc->TranslatesLegacyNames() && GetLanguageLetter() != 's')
        TranslateLegacyPredmetName(storedName, m_strName, m_strShortName);

    // 4: the subject type of old documents; the subject takes over its grid.
    if (bStoring) {
        // The type's slot stays in the format; -1 is what the reading branch takes as "no type".
        ar << std::int32_t{-1};
    } else {
        // The id is read even when no year is attached, since the archive position has to move
        // past it.
        const std::int32_t nTypId = ar.ReadInt();
        if (nTypId != -1 && m_pRok) {
            m_pLegacyTyp = m_pRok->m_lstTypyPredmetov.FindById(nTypId);
            if (m_pLegacyTyp && m_pLegacyTyp->m_pVolno) m_pVolno->Assign(*m_pLegacyTyp->m_pVolno);
        }
        m_pVolno->SetOwner(this);
        // The type pointer is needed only while its grid is copied, so it does not outlive this
        // step.
        m_pLegacyTyp = nullptr;
    }

    // 5-8
    if (nVersion >= kVerLimits) {
        ar.ExchangeInt(m_bNeedsPreparation);
        // Files of versions 6 to 268 hold three more integers here; they are read and dropped to
        // reach the next item.
        if (!bStoring && nVersion < kVerRoomList)
            for (int i = 0; i < 3; ++i) ar.ReadInt();
        ar.ExchangeInt(m_nMaxQuestionMarked);
        if (bStoring || nVersion >= kVerRoomList) {
            // Rooms come later in the archive: placeholders until the year resolves them.
            GetUcebne().SerializeIds(ar, nullptr, true);
        } else {
            // The old form is a count followed by plain ids. They wait in this list until
            // ResolvePendingUcebnaIds can look them up.
            m_aLegacyUcebnaIds.clear();
            for (int i = 0, n = ar.ReadCount("a subject", "room ids"); i < n; ++i)
                m_aLegacyUcebnaIds.push_back(ar.ReadInt());
        }
    }

    // 9-12
    if (nVersion >= kVerReserved)
        ar.ExchangeInt(m_nReserved);
    else
        m_nReserved = 0;
    if (nVersion >= kVerDoubleSpan)
        ar.ExchangeInt(m_bDoubleCanSpanBreak);
    else
        m_bDoubleCanSpanBreak = 0;
    if (nVersion >= kVerOldPicture) {
        // The slot is written as an empty text. On reading, versions 113 to 204 deliver the
        // picture name through it; from 205 the text is read only to get past it.
        std::string oldPicture;
        ar.Exchange(oldPicture);
        if (!bStoring && nVersion < kVerOldPictureKept) m_strPictureName = oldPicture;
    }
    // From version 116 the subject has its own grid in the file. It is read after the one copied
    // from an old type, which therefore matters mainly to earlier files.
    if (nVersion >= kVerVolno) m_pVolno->Serialize(ar);

    // 13-18
    if (nVersion >= kVerMaxStudents) ar.ExchangeInt(m_nMaxStudents);
    // The weight is held in hundredths, so the 100 given to older files means 1.00.
    if (nVersion >= kVerContractWeight)
        ar.ExchangeInt(m_nContractWeight);
    else
        m_nContractWeight = 100;
    if (nVersion >= kVerLunch)
        ar.ExchangeInt(m_bCanBeOverLunch);
    else
        m_bCanBeOverLunch = 0;
    if (nVersion >= kVerDistribution) ar.ExchangeInt(m_nDistributionLevel);
    if (nVersion >= kVerPerStudent) ar.ExchangeByteFlag(m_bPerStudentParts);
    if (nVersion >= kVerGrade) {
        // The grade travels as its record id, with -1 for none. Unlike the rooms it is looked up
        // at once, so the year's grades have to be loaded before its subjects.
        std::int32_t nGradeId = m_pGrade ? m_pGrade->GetRecordId() : -1;
        ar.Exchange(nGradeId);
        if (!bStoring) m_pGrade = nGradeId != -1 && m_pRok ? m_pRok->m_lstGrades.FindById(nGradeId) : nullptr;
    } else if (!bStoring) {
        m_pGrade = nullptr;
    }

    // 19-25
    if (nVersion >= kVerCustomText) {
        // The text lives in the custom fields, so it passes through a local. A worker copy still
        // reads it, to keep the archive position, but does not store it.
        std::string text = GetCustomText3375();
        ar.Exchange(text);
        if (!bStoring && !(pDoc && pDoc->IsWorkerCopy())) SetCustomText3375(text);
    }
    if (nVersion >= kVerTemporary) {
        ar.ExchangeByteFlag(m_bTemporary);
        ar.ExchangeByteFlag(m_bHiddenInLists);
    }
    if (nVersion >= kVerTemporaryKey) ar.Exchange(m_strTemporaryKey);
    if (nVersion >= kVerDistrib) ar.ExchangeInt(m_bDistrib);
    if (nVersion >= kVerNumber) ar.Exchange(m_strNumber);
    if (nVersion >= kVerMinStudents) ar.ExchangeInt(m_nMinStudents);

    // The range checks and name clean-up below apply to loaded data only; a scratch copy keeps the
    // values exactly as read.
    if (bStoring || (m_pRok && m_pRok->IsScratchCopy())) return;
    // Anything outside 0 to kMaxStudentsLimit becomes -1, while a weight out of range falls back
    // to 100 instead.
    if (m_nMaxStudents < 0 || m_nMaxStudents > kMaxStudentsLimit) m_nMaxStudents = -1;
    if (m_nMinStudents < 0 || m_nMinStudents > kMaxStudentsLimit) m_nMinStudents = -1;
    if (m_nContractWeight < 0 || m_nContractWeight > kMaxContractWeight) m_nContractWeight = 100;
    RemoveControlCharsFromNames();
}

// --- JSON -------------------------------------------------------------------------------------

void CPredmet::ExchangeJson(JSONNode& node, bool bWrite) {
    CRokObject::ExchangeJson(node, bWrite);
    m_pVolno->ExchangeJson(node, bWrite);
    // With a year, the year itself resolves the room ids. Without one, writing uses the empty
    // resolver and reading leaves the room list as it was.
    if (m_pRok) {
        node.ExchangeUcebnaIds(GetUcebne(), "metaclassroomids", bWrite, *m_pRok);
    } else if (bWrite) {
        node.ExchangeUcebnaIds(GetUcebne(), "metaclassroomids", true, CNoUcebnaResolver());
    }
    node.ExchangeString(m_strPictureName, "picture", bWrite);
    node.ExchangeString(m_strNumber, "number", bWrite);

    // JSON carries the weight as a fraction, memory as whole hundredths: 125 is written as 1.25.
    double dWeight = m_nContractWeight / 100.0;
    if (node.ExchangeDouble(dWeight, "contract_weight", bWrite) && !bWrite) {
        // Hundredths, rounded half away from zero (so negative weights survive a round
        // trip too); values beyond int stay at the ends of its range.
        const double dHundredths = dWeight * 100.0;
        // The half is added because products in floating point can fall just short: 0.29 * 100
        // gives 28.999..., which plain truncation would turn into 28, while 29.499... truncates to
        // 29. For -1.25 the steps are -125, -125.5 and -125.
        const double d = std::trunc(dHundredths >= 0 ? dHundredths + 0.5 : dHundredths - 0.5);
        // The limits are tested before the cast, since converting a double beyond the range of int
        // is undefined behaviour.
        if (d >= static_cast<double>(std::numeric_limits<int>::max()))
            m_nContractWeight = std::numeric_limits<int>::max();
        else if (d <= static_cast<double>(std::numeric_limits<int>::min()))
            m_nContractWeight = std::numeric_limits<int>::min();
        else
            m_nContractWeight = static_cast<int>(d);
    }
    node.ExchangeEnum(m_bDistrib, "distrib", bWrite, kDistribPairs);
    node.ExchangeBool(m_bTemporary, "temporary", bWrite);
    node.ExchangeString(m_strTemporaryKey, "temporary_key", bWrite);

    JSONNode* pConstraints = node.ExchangeObjectMember("constraints", bWrite);
    // Without a "constraints" object the limits below keep their current values. A member that
    // belongs directly to the subject has to be exchanged above this return, or it would be
    // skipped as well.
    if (!pConstraints || pConstraints->GetKind() != JSONNode::Object) return;
    pConstraints->ExchangeIntOrLabel(m_nMaxQuestionMarked, "maxquestionmarked", bWrite, "*");
    pConstraints->ExchangeEnum(m_nDistributionLevel, "distributionlevel", bWrite, kDistributionLevelPairs);
    pConstraints->ExchangeBoolInt(m_bDoubleCanSpanBreak, "doublelessoncanspanbreak", bWrite);
    pConstraints->ExchangeIntOrLabel(m_nMinStudents, "minstudents", bWrite, "");
    pConstraints->ExchangeIntOrLabel(m_nMaxStudents, "maxstudents", bWrite, "");
    pConstraints->ExchangeBoolInt(m_bNeedsPreparation, "needspreparation", bWrite);
    pConstraints->ExchangeBoolInt(m_bCanBeOverLunch, "canbeoverlunch", bWrite);
}

// --- exchange row -------------------------------------------------------------------------------

std::string CPredmet::GetDbColumnValue(int nField, IDbColumnContext* pContext) const {
    switch (nField) {
    case DbFieldNumber: return m_strNumber;
    // The partner id is kept as a custom field, so it is read from there and not from a member.
    case DbFieldPartnerId: return GetCustomFieldValue(kPartnerIdField);
    default: return CRokObject::GetDbColumnValue(nField, pContext);
    }
}

bool CPredmet::SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) {
    switch (nField) {
    case DbFieldNumber: m_strNumber = value; return true;
    case DbFieldPartnerId:
        // An empty partner id is refused and leaves the stored one untouched, whereas an empty
        // number is accepted and clears the old one.
        if (value.empty()) return false;
        if (!m_pCustomFields) CreateCustomFields(CustomFieldTableSubjects);
        m_pCustomFields->SetValueKeepName(kPartnerIdField, value);
        return true;
    default: return CRokObject::SetDbColumnValue(nField, value, pContext);
    }
}

// --- list texts -----------------------------------------------------------------------------------

std::string CPredmet::GetColumnText(int nColumn) const {
    // Column ids from 20005 to 20105 are a block in which the offset is the companion's index; the
    // other ids each select one fixed text. Ids not handled here go to the base class.
    constexpr int kColRequests = 20001;
    constexpr int kColFirstCompanion = 20005;
    constexpr int kColLastCompanion = 20105;
    constexpr int kColCustomText = 20110;
    if (nColumn == kColRequests) return IntToStr(GetMaxZiak());
    if (nColumn == 20000) return IntToStr(CountUnplacedZiakPredmet());
    // Shows unplaced requests against all requests, such as "4/12". The first number comes from a
    // scan of the year's requests, the second from the subject's own list.
    if (nColumn == 20002) return IntToStr(CountUnplacedZiakPredmet()) + "/" + IntToStr(GetMaxZiak());
    if (nColumn == 20106) return GetSeminarGenderText();
    if (nColumn == 20108) return GetDistributionLevelText();
    if (nColumn == 20111) return GetZiakPredmetImportanceText();
    if (nColumn >= kColFirstCompanion && nColumn <= kColLastCompanion) {
        // Column 20007 gives index 2, the third companion. Columns past the last companion stay
        // empty.
        const int i = nColumn - kColFirstCompanion;
        if (i >= m_lstCompanions.GetCount()) return {};
        const auto* pOther = DynamicDowncast<CRecord>(m_lstCompanions.GetAt(i));
        // The counts run parallel to the companion list by index, so both have to change together,
        // as RemoveCompanion does. An entry that is no record still shows its count, followed by "
        // - " and no name.
        return IntToStr(m_aCompanionCounts[static_cast<std::size_t>(i)]) + " - " +
               (pOther ? pOther->GetName() : std::string());
    }
    if (nColumn == kColCustomText) return GetCustomText3375();
    return CRokObject::GetColumnText(nColumn);
}

int CPredmet::CountUnplacedZiakPredmet() const {
    if (!m_pRok) return 0;
    // Walks all requests of the year on each call, and GetColumnText calls it for each cell, so
    // the cost grows with rows times requests.
    int n = 0;
    for (const CZiakPredmet* pRequest : m_pRok->m_lstZiakPredmety)
        if (pRequest->m_pPredmet == this && !pRequest->AreHodinaPlaced()) ++n;
    return n;
}

std::string CPredmet::GetDistributionLevelText() const {
    switch (m_nDistributionLevel) {
    case 0: return TranslateText("#3727");
    case 1: return TranslateText("#3728");
    case 2: return TranslateText("#3729");
    // Levels 3 and 4 share one text. Values outside 0 to 4, negative ones included, get the
    // default text.
    case 3:
    case 4: return TranslateText("#3730");
    default: return TranslateText("#3721");
    }
}

std::string CPredmet::GetZiakPredmetImportanceText() const {
    if (!m_pRok) return {};
    // One slot per importance value; values outside the slots are left out.
    std::array<std::string, 50> slots;
    // Using the importance as the index removes duplicates and sorts at once: requests of
    // importance 5, 1 and 5 fill slots 1 and 5, and the result is the text of 1, a slash, then the
    // text of 5.
    for (const CZiakPredmet* pRequest : m_pRok->m_lstZiakPredmety)
        if (pRequest->m_pPredmet == this && pRequest->m_nImportance >= 0 && pRequest->m_nImportance < 50)
            slots[static_cast<std::size_t>(pRequest->m_nImportance)] = GetImportanceText(pRequest->m_nImportance);
    std::string text;
    for (const std::string& s : slots)
        if (!s.empty()) text += (text.empty() ? "" : "/") + s;
    return text;
}

std::string CPredmet::GetSeminarGenderText() const {
    const int n = GetMaxSeminarGroup();
    if (n <= 0 || !m_pRok) return {};
    // One extra element lets groups 1 to n serve directly as indexes; element 0 stays unused.
    std::vector<int> boys(static_cast<std::size_t>(n) + 1, 0);
    std::vector<int> girls(static_cast<std::size_t>(n) + 1, 0);
    for (const CZiakPredmet* pRequest : m_pRok->m_lstZiakPredmety) {
        if (pRequest->m_pPredmet != this || !pRequest->m_pZiak) continue;
        // The student's group: that of the first of the student's lessons of this subject.
        int g = -1;
        // The search ends at the first matching lesson, so a student is counted in one group even
        // when more lessons of the subject follow.
        for (CObject* p : pRequest->m_pZiak->m_lstHodiny)
            if (const auto* h = dynamic_cast<const CHodina*>(p); h && h->m_pPredmet == this) {
                g = h->m_nSeminarGroup;
                break;
            }
        // Drops students without a lesson of this subject, for whom g is still -1, and group
        // numbers outside 1 to n.
        if (g < 1 || g > n) continue;
        // A gender other than 'M' or 'F' adds to neither count.
        if (pRequest->m_pZiak->m_cGender == 'M') ++boys[static_cast<std::size_t>(g)];
        if (pRequest->m_pZiak->m_cGender == 'F') ++girls[static_cast<std::size_t>(g)];
    }
    // Each group gives "(boys/girls)", joined by bars. Two groups, with two boys and one girl in
    // the first and nobody in the second, give "(2/1)|(0/0)"; empty groups are kept so that
    // position tells the group.
    std::string text;
    for (int g = 1; g <= n; ++g)
        text += (g > 1 ? "|" : "") + std::string("(") + IntToStr(boys[static_cast<std::size_t>(g)]) + "/" +
                IntToStr(girls[static_cast<std::size_t>(g)]) + ")";
    return text;
}

// --- identity ---------------------------------------------------------------------------------------

void CPredmet::NewChrId() {
    // Before the base class does its part, the lessons of this subject drop their print text
    // object if at least one of their cards is in the year's card list. Lessons without such a
    // card keep theirs.
    if (m_pRok) {
        for (CHodina* pHodina : m_pRok->m_lstHodiny) {
            if (pHodina->m_pPredmet != this || !pHodina->m_pPrintText) continue;
            bool bHasKarta = false;
            for (CObject* p : pHodina->m_lstKarty)
                if (m_pRok->m_lstKarty.IndexOf(static_cast<CKarta*>(p)) >= 0) {
                    bHasKarta = true;
                    break;
                }
            if (bHasKarta) pHodina->m_pPrintText.reset();
        }
    }
    CRokObject::NewChrId();
}

// --- lessons -----------------------------------------------------------------------------------------

void CPredmet::CollectLessons(CObList& out) const {
    // Appends to out without clearing it and finds the lessons by scanning the year. GetLessons
    // differs on both points: it empties out first and copies the subject's own lesson list.
    if (!m_pRok) return;
    for (CHodina* pHodina : m_pRok->m_lstHodiny)
        if (pHodina->m_pPredmet == this) out.AddTail(pHodina);
}

void CPredmet::GetLessons(CFastObList& out, int) const {
    out.Clear();
    for (CObject* p : m_lstHodiny) out.Add(p);
}

bool CPredmet::IsInLesson(const CObject* pLesson, int) const {
    // An object that is not a lesson fails the cast and counts as not belonging to the subject.
    const auto* pHodina = DynamicDowncast<CHodina>(pLesson);
    return pHodina && pHodina->m_pPredmet == this;
}

// --- custom text ------------------------------------------------------------------------------------

void CPredmet::SetCustomText3375(const std::string& text) {
    if (!m_pCustomFields) CreateCustomFields(CustomFieldTableSubjects);
    // An empty text where no field exists changes nothing that can be read back, so no
    // empty field is made for it.
    if (text.empty() && m_pCustomFields->FindField(kCustomText3375) < 0) return;
    // An empty text does get here when the field already exists, which is how a stored text is
    // cleared.
    m_pCustomFields->SetValue(kCustomText3375, text);
}

std::string CPredmet::GetCustomText3375() const { return GetCustomFieldValue(kCustomText3375); }

// --- companions -------------------------------------------------------------------------------------

void CPredmet::RemoveCompanion(const CPredmet* pOther) {
    // Runs from the end so that a removal does not shift entries still to be visited; a companion
    // listed twice is removed twice. Only pointers are compared.
    for (int i = m_lstCompanions.GetCount() - 1; i >= 0; --i) {
        if (m_lstCompanions.GetAt(i) != pOther) continue;
        m_lstCompanions.RemoveAt(i);
        // The counts follow their companions.
        for (std::size_t j = static_cast<std::size_t>(i); j + 1 < m_aCompanionCounts.size(); ++j)
            m_aCompanionCounts[j] = m_aCompanionCounts[j + 1];
        // The count array keeps its length, so the freed last place is set to 0. Removing index 1
        // from counts 4, 7, 2, 0 leaves 4, 2, 0, 0.
        m_aCompanionCounts.back() = 0;
    }
}

// --- requests -----------------------------------------------------------------------------------------

int CPredmet::GetMaxZiak() const { return m_lstZiakPredmety.GetCount(); }

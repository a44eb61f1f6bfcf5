// CTrieda: construction, attachment to the year, queries, the default colour, the
// week cycle and the archive form. Groups and divisions are in CTrieda_Divisions.cpp,
// the JSON form and the exchange row in CTrieda_Exchange.cpp.

#include "records/CTrieda.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <numeric>

#include "core/StringUtil.h"
#include "lessons/CKarta.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "model/RecordPalette.h"
#include "platform/CArchive.h"
#include "records/CGrade.h"
#include "records/CSkupina.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"

// Keeps a class's links to the year's teachers, rooms, groups, cards and students, and answers
// questions about them by searching the year's lists. Queries that need the year return null, zero
// or empty text while m_pRok is null. Serialize writes one fixed, current layout but reads many
// older ones, choosing fields by file version. On reading, groups and the grade are looked up in
// the year at once, whereas room ids wait in m_aPendingUcebnaIds until ResolvePendingUcebnaIds
// runs. The week cycle is not stored: it is 1 after AttachToRok and is derived from the cards by
// RecalcWeekCycle.
IMPLEMENT_DYNCREATE(CTrieda, CRokObject)

namespace {
/// The questionnaire item whose "no" answer lets classes have free periods.
constexpr int kQuestionGaps = 9000;
/// Above this many classes a new class takes a random colour of the first 128 entries.
constexpr int kSequentialColourClasses = 80;
constexpr int kRandomColourEntries = 128;
/// CompareTextLocale's answer for "greater".
constexpr int kCompareGreater = 3;
}  // namespace

// The main grid is created here and lives until the destructor, so the other methods use m_pVolno
// without a null check. Both grids point back to this class from the start, before any year is
// known.
CTrieda::CTrieda() {
    m_pVolno = new CVolno(VolnoKindClass);
    m_pVolno->SetOwner(this);
    m_VolnoClassTeacher.SetOwner(this);
    m_strName2.clear();
    CreateCustomFields(CustomFieldTableClasses);
}

CTrieda::~CTrieda() {
    delete m_pVolno;
    m_pVolno = nullptr;
    // Groups the class made and the year never took belong to nobody else.
    for (CObject* p : m_lstOwnSkupiny) delete p;
    m_lstOwnSkupiny.Clear();
    m_lstSkupiny.RemoveAll();
    m_lstKarty.RemoveAll();
    m_lstUcebne.RemoveAll();
}

// Unlike AttachToRok, this leaves the week cycle and the block mode as they are.
void CTrieda::AttachOwner(CObject* pOwner) {
    CRokObject::AttachOwner(pOwner);
    m_pVolno->SetOwner(this);
    m_VolnoClassTeacher.SetOwner(this);
}

void CTrieda::AttachToRok(CRok* pRok) {
    m_pRok = pRok;
    m_nWeekCycle = 1;
    m_pVolno->SetOwner(this);
    m_VolnoClassTeacher.SetOwner(this);
    if (!pRok) return;
    // Without a document the questionnaire counts as unanswered, and only the special mode can
    // decide. The block mode is only ever raised to 2 here; in the other cases it keeps its
    // present value.
    const bool bNoGaps = pRok->m_pDocument && pRok->m_pDocument->GetQuestionAnswer(kQuestionGaps) == 0;
    if (bNoGaps || pRok->m_nSpecialMode == 1 || pRok->m_nSpecialMode == 2) m_nManualnyBlok = 2;
}

// --- queries ----------------------------------------------------------------------------

CUcitel* CTrieda::GetTriednyUcitel() const {
    if (!m_pRok) return nullptr;
    for (CUcitel* pUcitel : m_pRok->m_lstUcitelia)
        if (pUcitel->m_lstTriedy.Contains(this)) return pUcitel;
    return nullptr;
}

std::string CTrieda::GetTriednyUcitelName() const {
    const CUcitel* pUcitel = GetTriednyUcitel();
    return pUcitel ? pUcitel->GetName() : std::string();
}

std::string CTrieda::GetTriednyUcitelText() const {
    std::string text;
    if (!m_pRok) return text;
    // A flag, not a test for empty text, decides on the separator, so a first teacher with an
    // empty name is still followed by ", ".
    bool bFirst = true;
    for (CUcitel* pUcitel : m_pRok->m_lstUcitelia) {
        if (!pUcitel->m_lstTriedy.Contains(this)) continue;
        if (!bFirst) text += ", ";
        text += pUcitel->GetName();
        bFirst = false;
    }
    return text;
}

std::string CTrieda::GetUcebneText() const { return m_lstUcebne.GetNamesText(", ", true); }

std::string CTrieda::GetGradeName() const { return m_pGrade ? m_pGrade->GetName() : std::string("???"); }

// The list is emptied even when there is no entire-class group. The result is the group's member
// count, which is why a null list is enough for counting.
int CTrieda::CollectEntireZiak(CFastObList* pList, bool bSorted) const {
    if (pList) pList->RemoveAll();
    const CSkupina* pEntire = GetEntireSkupina();
    if (!pEntire) return 0;
    if (pList) {
        for (CObject* pZiak : pEntire->m_lstZiaci) {
            // The default position is the end. When sorting, the student goes before the first
            // listed name that compares greater: with Adam and Eve listed, Bob gets index 1. Equal
            // names do not compare greater, so they keep their member order.
            int nAt = pList->GetCount();
            if (bSorted) {
                const auto* pNew = dynamic_cast<const CRecord*>(pZiak);
                const std::string name = pNew ? pNew->GetName() : std::string();
                for (int i = 0; i < pList->GetCount(); ++i) {
                    const auto* pListed = dynamic_cast<const CRecord*>(pList->GetAt(i));
                    if (pListed && CompareTextLocale(pListed->GetName(), name) == kCompareGreater) {
                        nAt = i;
                        break;
                    }
                }
            }
            pList->InsertAt(nAt, pZiak);
        }
    }
    return pEntire->m_lstZiaci.GetCount();
}

// The call is virtual, so a derived class that overrides CollectEntireZiak changes this count as
// well.
int CTrieda::GetZiakCount() const { return CollectEntireZiak(nullptr, false); }

// Goes by each student's own class pointer, not by membership of the entire-class group, so this
// list and CollectEntireZiak can differ. CountZiak uses the same test.
void CTrieda::CollectZiak(CFastObList& list) const {
    list.RemoveAll();
    if (!m_pRok) return;
    for (CZiak* pZiak : m_pRok->m_lstZiaci)
        if (pZiak->m_pTrieda == this) list.Add(pZiak);
}

int CTrieda::CountZiak() const {
    if (!m_pRok) return 0;
    return static_cast<int>(std::count_if(m_pRok->m_lstZiaci.begin(), m_pRok->m_lstZiaci.end(),
                                          [this](const CZiak* pZiak) { return pZiak->m_pTrieda == this; }));
}

// --- default colour ---------------------------------------------------------------------

void CTrieda::PickDefaultColour() {
    // Without a year the empty list stands in, so n is 0 and palette entry 0 is chosen.
    static const CFastObList kNoClasses;
    const CFastObList& classes = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstTriedy) : kNoClasses;
    const int n = classes.GetCount();
    // Beyond this count uniqueness is given up: the random colour is not checked against the other
    // classes and may repeat.
    if (n > kSequentialColourClasses) {
        m_rgbColor = GetRecordPaletteColour(RecordRandom() % kRandomColourEntries);
        return;
    }
    // Looks at every class in the year's list. If this class is already among them, its own
    // present colour counts as used too.
    auto IsUsed = [&classes](COLORREF colour) {
        return std::any_of(classes.begin(), classes.end(),
                           [colour](CObject* p) { return static_cast<CTrieda*>(p)->m_rgbColor == colour; });
    };
    // With 5 classes the search starts at entry 5, moves to 6 if that colour is taken, and wraps
    // to 0 after the last entry.
    int i = n % kRecordPaletteSize;
    // At most one round of the palette: fewer than 81 classes cannot use all its colours.
    for (int nTry = 0; nTry < kRecordPaletteSize; ++nTry) {
        if (!IsUsed(GetRecordPaletteColour(i))) break;
        i = (i + 1) % kRecordPaletteSize;
    }
    m_rgbColor = GetRecordPaletteColour(i);
}

// --- week cycle -------------------------------------------------------------------------

int CTrieda::CombineWeekCycles(unsigned nCycleMask) {
    // Folds the cycles into a running least common multiple. Bits 4 and 6 give 4, then 4 * 6 / 2 =
    // 12; all eight bits give 840. Bit 0 and bits above 8 are ignored.
    int nCycle = 1;
    for (int c = 1; c <= 8; ++c)
        if (nCycleMask & (1u << c)) nCycle = nCycle * c / std::gcd(nCycle, c);
    return nCycle;
}

void CTrieda::RecalcWeekCycle() {
    unsigned nMask = 0;
    for (CObject* pKarta : m_lstKarty) {
        const int c = KartaWeekCycle(pKarta);
        // The range check also keeps the shift valid, since a negative count would be undefined.
        // Cards outside 1..8 do not affect the result, and without cards the cycle is 1.
        if (c >= 1 && c <= 8) nMask |= 1u << c;
    }
    m_nWeekCycle = CombineWeekCycles(nMask);
}

// --- home classrooms after loading --------------------------------------------------------

void CTrieda::ResolvePendingUcebnaIds() {
    // Call this only once the year's rooms are loaded: the pending ids are cleared at the end
    // whether or not they were found, and also when there is no year. Rooms already listed stay in
    // front.
    if (m_pRok) {
        for (int nId : m_aPendingUcebnaIds) {
            // Special rooms stand for choices, never for a class's own room.
            auto* pUcebna = DynamicDowncast<CUcebna>(m_pRok->FindUcebnaById(nId));
            if (pUcebna && m_pRok->GetSpecialUcebnaKind(pUcebna) == 0 && !m_lstUcebne.Contains(pUcebna))
                m_lstUcebne.AddTail(pUcebna);
        }
    }
    m_aPendingUcebnaIds.clear();
}

// --- archive ------------------------------------------------------------------------------

void CTrieda::Serialize(CArchive& ar) {
    CRokObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << std::string("CLASSTT");
        ar << (m_strSavedName.empty() ? m_strName : m_strSavedName);
        ar << (m_strSavedShortName.empty() ? m_strShortName : m_strSavedShortName);
        ar << m_strName2;
        ar << static_cast<std::int32_t>(m_nDeleniaCount);
        ar << static_cast<std::int32_t>(m_lstSkupiny.GetCount());
        for (CObject* p : m_lstSkupiny) ar << static_cast<std::int32_t>(static_cast<CSkupina*>(p)->GetRecordId());
        m_pVolno->Serialize(ar);
        // The order must match the reader below. The three zeros fill the places where the reader
        // expects three colours from version 7 on.
        for (int v : {m_bDruheHodiny, m_bMaxNeedsPreparation, m_nMaxNeedsPreparation, 0, 0, 0, m_bKoncitNaraz,
                      m_bLunch, m_nLunchPeriodFrom, m_nLunchPeriodTo, m_bSecondLunch, m_nLegacyValue, m_nManualnyBlok,
                      m_nMaxVyucOd, m_nMinBlokOd, m_nMinBlokDo, m_nMaxVyucDo, m_bMaxQuestionMarked,
                      m_nMaxQuestionMarked, m_bClassTeacherPos})
            ar << static_cast<std::int32_t>(v);
        m_VolnoClassTeacher.Serialize(ar);
        ar << m_strAdvanced;
        for (int v : {m_bPeriodsPerDay, m_nMinPeriodsPerDay, m_nMaxPeriodsPerDay, m_bExtraLimit, m_nExtraLimit})
            ar << static_cast<std::int32_t>(v);
        // Ids not yet resolved (a class read without its year) are kept behind the rooms.
        ar << static_cast<std::int32_t>(m_lstUcebne.GetCount() + static_cast<int>(m_aPendingUcebnaIds.size()));
        for (CObject* p : m_lstUcebne) ar << static_cast<std::int32_t>(static_cast<CRecord*>(p)->GetRecordId());
        for (int nId : m_aPendingUcebnaIds) ar << static_cast<std::int32_t>(nId);
        ar << static_cast<std::uint8_t>(m_bPrintSubjectPictures ? 1 : 0);
        ar << static_cast<std::int32_t>(m_nBell);
        ar << static_cast<std::int32_t>(m_pGrade ? m_pGrade->GetRecordId() : -1);
        ar << m_strNumber;
        ar << std::string("CLASSTT_END");
        return;
    }

    const int nVersion = GetFileVersion();
    std::string marker;
    // The marker is read only to move past it; its text is not compared.
    if (nVersion >= 248) ar >> marker;
    ar >> m_strName;
    ar >> m_strShortName;
    // The writer stores the saved names in place of the shown ones, so what was just read is
    // already the real name and nothing remains hidden.
    m_strSavedName.clear();
    m_strSavedShortName.clear();
    if (nVersion >= 55) ar >> m_strName2;
    ar.ExchangeInt(m_nDeleniaCount);

    // Groups are read before classes; an id that names no group of the year, a group
    // listed twice or a group that another class has claimed is left out.
    const std::int32_t nSkupiny = ar.ReadCount("a class", "groups");
    m_lstSkupiny.RemoveAll();
    for (std::int32_t i = 0; i < nSkupiny; ++i) {
        std::int32_t nId = 0;
        ar >> nId;
        // The year must be set before reading. Without it every group is dropped, though the ids
        // are still consumed so that the following fields line up.
        CSkupina* pSkupina = m_pRok ? m_pRok->m_lstSkupiny.FindById(nId) : nullptr;
        if (!pSkupina || m_lstSkupiny.Contains(pSkupina)) continue;
        if (pSkupina->m_pTrieda && pSkupina->m_pTrieda != this) continue;
        m_lstSkupiny.AddTail(pSkupina);
        pSkupina->m_pTrieda = this;
    }
    // With groups present, the count read above is replaced by one derived from them. Without
    // groups a stored 3 becomes 1.
    if (!m_lstSkupiny.IsEmpty()) {
        RenumberSkupina();
    } else {
        // Without groups only "no divisions" or the entire class can stand.
        m_nDeleniaCount = std::clamp(m_nDeleniaCount, 0, 1);
    }

    m_pVolno->Serialize(ar);
    // From here on, a field that the file version lacks and that has no else branch keeps the
    // value it had before reading.
    if (nVersion >= 6) {
        ar.ExchangeInt(m_bDruheHodiny);
        ar.ExchangeInt(m_bMaxNeedsPreparation);
        ar.ExchangeInt(m_nMaxNeedsPreparation);
    }
    if (nVersion >= 7) {
        // The three values are read for every version from 7 on to keep the archive position, but
        // they are applied only up to version 205.
        std::uint32_t aColours[3] = {};
        for (std::uint32_t& c : aColours) {
            ar >> c;
            c |= kPaletteRelativeMark;
        }
        if (nVersion <= 205) {
            m_rgbColor = aColours[0];
            m_rgbFontScreen = aColours[1];
            m_rgbFontPrint = aColours[2];
        }
    }
    AvoidDarkColor();
    if (nVersion >= 18) ar.ExchangeInt(m_bKoncitNaraz);
    else m_bKoncitNaraz = 0;
    if (nVersion >= 20) {
        ar.ExchangeInt(m_bLunch);
        ar.ExchangeInt(m_nLunchPeriodFrom);
        ar.ExchangeInt(m_nLunchPeriodTo);
        ar.ExchangeInt(m_bSecondLunch);
    }
    if (nVersion >= 32) {
        ar.ExchangeInt(m_nLegacyValue);
        m_nLegacyValue = 1;
    }
    if (nVersion >= 33) {
        ar.ExchangeInt(m_nManualnyBlok);
        // This limit sits between the block mode and the other three only from version 57 on;
        // reading it from versions 33 to 56 would shift everything after it.
        if (nVersion >= 57) ar.ExchangeInt(m_nMaxVyucOd);
        ar.ExchangeInt(m_nMinBlokOd);
        ar.ExchangeInt(m_nMinBlokDo);
        ar.ExchangeInt(m_nMaxVyucDo);
        // The block limits apply in mode 1 only, so mode 0 returns these two to "not set". The
        // other two keep the values read.
        if (m_nManualnyBlok == 0) {
            m_nMaxVyucOd = -1;
            m_nMaxVyucDo = -1;
        }
    }
    if (nVersion >= 36) {
        ar.ExchangeInt(m_bMaxQuestionMarked);
        ar.ExchangeInt(m_nMaxQuestionMarked);
    } else {
        m_bMaxQuestionMarked = 0;
        m_nMaxQuestionMarked = 3;
    }
    if (nVersion >= 37) {
        ar.ExchangeInt(m_bClassTeacherPos);
        m_VolnoClassTeacher.Serialize(ar);
    } else {
        m_bClassTeacherPos = 0;
    }
    if (nVersion >= 47) ar >> m_strAdvanced;
    if (nVersion >= 57) {
        ar.ExchangeInt(m_bPeriodsPerDay);
        ar.ExchangeInt(m_nMinPeriodsPerDay);
        ar.ExchangeInt(m_nMaxPeriodsPerDay);
        ar.ExchangeInt(m_bExtraLimit);
        ar.ExchangeInt(m_nExtraLimit);
    }
    if (nVersion >= 111) {
        const std::int32_t nUcebne = ar.ReadCount("a class", "classrooms");
        // Rooms are not looked up here; only their ids are kept, in file order, so the room list
        // stays empty until they are resolved.
        m_lstUcebne.RemoveAll();
        m_aPendingUcebnaIds.clear();
        m_aPendingUcebnaIds.reserve(static_cast<std::size_t>(nUcebne));
        for (std::int32_t i = 0; i < nUcebne; ++i) {
            std::int32_t nId = 0;
            ar >> nId;
            m_aPendingUcebnaIds.push_back(nId);
        }
    }
    if (nVersion >= 113) ar.ExchangeByteFlag(m_bPrintSubjectPictures);
    if (nVersion >= 247) ar.ExchangeInt(m_nBell);
    // Cleared first so that an older archive, an id of -1 or a missing year leaves no grade from
    // before. The lookup is immediate, so the year's grades must be loaded before its classes.
    m_pGrade = nullptr;
    if (nVersion >= 249) {
        std::int32_t nGradeId = -1;
        ar >> nGradeId;
        if (nGradeId != -1 && m_pRok) m_pGrade = m_pRok->m_lstGrades.FindById(nGradeId);
    }
    if (nVersion >= 309) ar >> m_strNumber;
    // Names are cleaned also when there is no year; only a scratch copy keeps them exactly as
    // read.
    if (!(m_pRok && m_pRok->IsScratchCopy())) RemoveControlCharsFromNames();
    if (nVersion >= 248) ar >> marker;
}

// --- the day-count limit -------------------------------------------------------------------

int CTrieda::GetMaxDni() const {
    // The whole text must be a number: "5" gives 5 and "0" gives 0, while "5 days", " 5", empty
    // text, a negative number or one too large for an int all give -1, the same as a missing
    // field.
    if (!m_pCustomFields || m_pCustomFields->FindField(kMaxDniField) < 0) return -1;
    const std::string text = GetCustomFieldValue(kMaxDniField);
    int nDays = -1;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), nDays);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return -1;
    return nDays < 0 ? -1 : nDays;
}

void CTrieda::SetMaxDni(int nDays) {
    // Turning the limit off removes the field instead of storing -1. The custom fields are created
    // only when there is a value to keep.
    if (nDays < 0) {
        if (m_pCustomFields) m_pCustomFields->RemoveField(kMaxDniField);
        return;
    }
    if (!m_pCustomFields) CreateCustomFields(CustomFieldTableClasses);
    m_pCustomFields->SetValueKeepName(kMaxDniField, std::to_string(nDays));
}

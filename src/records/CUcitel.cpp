// CUcitel: construction, the archive form, names and the gender guess. The JSON
// form, the exchange row and the texts are in CUcitel_Exchange.cpp.

#include "records/CUcitel.h"

#include <cstdint>

#include "core/CFastObList.h"
#include "core/Colour.h"
#include "core/PersonName.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "lessons/CKarta.h"
#include "records/CDozor.h"
#include "records/CVolno.h"

// Handles a teacher's lifetime, its versioned archive form, its name parts and the questions asked
// about its lessons, cards and supervision duties. Serialize runs in both directions, so the order
// of its calls is the file layout and the version gates decide which values an older file
// contains. While loading, subject ids become pointers at once, whereas class ids wait in a
// pending list for the year to resolve. The duty figures are counted afresh from the year's list
// on each call, and the lookup at a timetable position goes through the card collection inherited
// from the record base.
IMPLEMENT_DYNCREATE(CUcitel, CRokObject)

namespace {
/// Name format of a teacher without a year: the one every new year starts with.
constexpr int kDefaultNameFormat = 2;

/// Reads an int written as a placeholder (0) and ignores it; writes 0.
int ExchangeDummyInt(CArchive& ar) {
    // A storing archive writes this 0 and returns it; a loading one returns the value read, which
    // Serialize still uses as a colour for files up to version 202.
    std::int32_t x = 0;
    ar.Exchange(x);
    return x;
}

/// The number of UTF-8 characters (continuation bytes are not counted).
std::size_t CountUtf8Chars(const std::string& text) {
    std::size_t n = 0;
    // Continuation bytes have the top bits 10. In "Já", stored as 4A C3 A1, the last byte masks to
    // 0x80 and is skipped, so the result is 2.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap when the tail is
    // longer than the text. The comparison is by bytes and case-sensitive.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

CUcitel::CUcitel() {
    m_strName2.clear();
    CreateCustomFields(CustomFieldTableTeachers);
    // GetUcebne casts this inherited pointer to CXList without a check, so the object must be of
    // that type.
    m_pList = new CXList;
    m_pVolno = new CVolno(VolnoKindTeacher);
    m_pVolno->SetOwner(this);
}

CUcitel::~CUcitel() {
    delete m_pVolno;
    // The base destructor runs after this body; clearing the inherited pointers keeps it from
    // seeing freed objects.
    m_pVolno = nullptr;
    delete m_pList;
    m_pList = nullptr;
}

void CUcitel::AttachOwner(CObject* pOwner) {
    // The base call comes first because the grid takes its year from the teacher in SetOwner.
    CRokObject::AttachOwner(pOwner);
    if (m_pVolno) m_pVolno->SetOwner(this);
}

// --- archive ------------------------------------------------------------------------------

void CUcitel::Serialize(CArchive& ar) {
    const bool bStoring = ar.IsStoring();
    // Storing uses the current version and loading that of the file, so the same gates serve both
    // directions.
    const int nVersion = bStoring ? kCurrentFileVersion : GetFileVersion();
    const bool bMemoryCopy = m_pRok && m_pRok->m_pDocument && m_pRok->m_pDocument->IsMemoryCopy();

    if (bStoring && !bMemoryCopy) {
        // This changes the live teacher, not only the stored text.
        TrimSpaces(m_strSavedName);
        TrimSpaces(m_strName);
    }
    CRokObject::Serialize(ar);

    // Names: while the name-coding command shows codes, the kept names are the real ones.
    if (bStoring) {
        // Each name falls back on its own: an empty kept text means the visible one is stored.
        ar << (m_strSavedName.empty() ? m_strName : m_strSavedName);
        ar << (m_strSavedShortName.empty() ? m_strShortName : m_strSavedShortName);
    } else {
        ar >> m_strName;
        TrimSpaces(m_strName);
        ar >> m_strShortName;
        TrimSpaces(m_strShortName);
    }
    if (nVersion > 54) ar.Exchange(m_strName2);

    ExchangeDummyInt(ar);
    {
        // Up to version 202 this integer is the teacher's colour. Later files hold a placeholder
        // here, and the gate keeps it from overwriting m_rgbColor.
        const int nColour = ExchangeDummyInt(ar);
        if (nVersion <= 202) m_rgbColor = static_cast<COLORREF>(nColour) | kPaletteRelativeMark;
        if (nVersion < 35 && GetRValue(m_rgbColor) == 0 && GetGValue(m_rgbColor) == 0 && GetBValue(m_rgbColor) == 0)
            m_rgbColor = RandomColour();
    }

    ar.ExchangeInt(m_bMaxGapsWeek);
    ar.ExchangeInt(m_bMaxDaysWeek);
    ar.ExchangeInt(m_nMaxGapsWeek);
    ar.ExchangeInt(m_nMaxDaysWeek);

    m_pVolno->Serialize(ar);

    if (nVersion > 3) {
        // The value precedes its switch here, unlike the question-marked pair further down;
        // swapping the two calls would exchange their meaning in existing files.
        ar.ExchangeInt(m_nMaxConsecutive);
        ar.ExchangeInt(m_bMaxConsecutive);
    }
    if (nVersion > 5) {
        ar.ExchangeInt(m_nOption1221);
        ar.ExchangeInt(m_nMaxGapsDayCode);
    }
    if (nVersion > 6) {
        // Only the first of these three integers is always dropped; the other two are font colours
        // in files up to version 202.
        ExchangeDummyInt(ar);
        const int nScreen = ExchangeDummyInt(ar);
        const int nPrint = ExchangeDummyInt(ar);
        if (nVersion <= 202) {
            m_rgbFontScreen = static_cast<COLORREF>(nScreen) | kPaletteRelativeMark;
            m_rgbFontPrint = static_cast<COLORREF>(nPrint) | kPaletteRelativeMark;
        }
    }

    if (nVersion > 7) {
        if (bStoring) {
            m_lstPredmety.SerializeIds(ar, nullptr);
            ar << static_cast<std::int32_t>(m_lstTriedy.GetCount());
            for (CObject* p : m_lstTriedy) {
                const auto* pRecord = static_cast<const CRecord*>(p);
                // A null entry is written as -1, so the number of ids still matches the count
                // written before them.
                ar << static_cast<std::int32_t>(pRecord ? pRecord->GetRecordId() : -1);
            }
        } else {
            // Subjects are loaded before teachers: their ids resolve at once.
            m_lstPredmety.RemoveAll();
            const CFastObList* pSubjects = m_pRok ? m_pRok->GetListByType(RokTableSubjects) : nullptr;
            // The ids are read even without a subject list, which keeps the archive at the right
            // position. An id with no matching subject is dropped.
            for (int i = 0, n = ar.ReadCount("a teacher", "subject ids"); i < n; ++i) {
                std::int32_t nId = 0;
                ar >> nId;
                if (CRecord* pSubject = pSubjects ? FindRecordById(*pSubjects, nId) : nullptr)
                    m_lstPredmety.AddTail(pSubject);
            }
            // Classes come later: the year resolves these ids after loading them.
            m_lstTriedy.RemoveAll();
            m_aPendingTriedaIds.clear();
            for (int i = 0, n = ar.ReadCount("a teacher", "class ids"); i < n; ++i) {
                std::int32_t nId = 0;
                ar >> nId;
                m_aPendingTriedaIds.push_back(nId);
            }
        }
    }

    if (nVersion > 9)
        ar.ExchangeInt(m_nGender);
    else if (ar.IsLoading())
        m_nGender = GuessGender();

    if (nVersion > 22) {
        ar.ExchangeInt(m_bPeriodsPerDay);
        ar.ExchangeInt(m_nMinPeriodsPerDay);
        ar.ExchangeInt(m_nMaxPeriodsPerDay);
    } else {
        // These fallbacks equal the member defaults, so an old file loaded into a used object
        // leaves no earlier limits behind.
        m_bPeriodsPerDay = 0;
        m_nMinPeriodsPerDay = 0;
        m_nMaxPeriodsPerDay = 20;
    }
    if (nVersion > 27) ar.ExchangeInt(m_nOption2700);
    if (nVersion > 35) {
        ar.ExchangeInt(m_bMaxQuestionMarked);
        ar.ExchangeInt(m_nMaxQuestionMarked);
    } else {
        m_bMaxQuestionMarked = 0;
        m_nMaxQuestionMarked = 3;
    }
    if (nVersion > 42) {
        ar.ExchangeInt(m_bOption2741);
        ar.ExchangeInt(m_nOption2740);
        ar.ExchangeInt(m_nOption2741);
    } else {
        m_bOption2741 = 0;
        m_nOption2740 = 0;
        m_nOption2741 = 3;
    }
    if (nVersion > 43)
        ar.ExchangeInt(m_nOption2743);
    else
        m_nOption2743 = 0;
    if (nVersion > 45)
        ar.ExchangeInt(m_nOption2745);
    else
        m_nOption2745 = 0;
    if (nVersion > 57) {
        ar.ExchangeInt(m_bPrechodyBudov);
        ar.ExchangeInt(m_nMaxPrechodovBudovDen);
    }
    // The gates do not rise in version order here. The position in the stream follows the order of
    // calls, so sorting them by version would misread files.
    if (nVersion > 119) ar.ExchangeInt(m_nMaxPrechodovBudovTyzden);
    if (nVersion > 112) {
        ar.ExchangeInt(m_nMaxDozorovPocet);
        ar.ExchangeInt(m_nMaxDozorovMinut);
    }
    if (nVersion > 113) {
        ar.ExchangeInt(m_nMinDozorovPocet);
        ar.ExchangeInt(m_nMinDozorovMinut);
    }
    if (nVersion > 115) {
        // The text keeps its place in the layout: storing writes it empty, and a value loaded from
        // a file after version 205 is discarded.
        std::string legacyPicture;
        ar.Exchange(legacyPicture);
        if (nVersion <= 205) m_strPictureName = legacyPicture;
    }

    if (bStoring) {
        ar << m_dContract;
    } else if (nVersion >= 125 && nVersion <= 199) {
        // Versions 125 to 199 mark an unset contract with -1.0, which is translated here. Versions
        // below 125 and from 200 to 211 read nothing at this point, so m_dContract keeps its
        // value.
        ar >> m_dContract;
        if (m_dContract == -1.0) m_dContract = kUnsetDecimal;
    } else if (nVersion > 211) {
        ar >> m_dContract;
    }

    if (nVersion > 267) {
        ar.Exchange(m_strEmail);
        ar.Exchange(m_strMobile);
    }
    // Rooms are loaded after teachers: placeholders until the year resolves them.
    if (nVersion > 268) GetUcebne().SerializeIds(ar, nullptr, true);
    if (ar.IsLoading()) m_aSuplDozorCache.clear();
    if (nVersion > 287) ar.ExchangeInt(m_nBell);
    if (nVersion > 308) ar.Exchange(m_strNumber);
    if (nVersion > 309) {
        ar.Exchange(m_strFirstName);
        ar.Exchange(m_strLastName);
        ar.Exchange(m_strNameSuffix);
        ar.Exchange(m_strNamePrefix);
        ar.ExchangeByteFlag(m_bNameParts);
    } else {
        m_strFirstName.clear();
        m_strLastName.clear();
        m_strNameSuffix.clear();
        m_strNamePrefix.clear();
        // With the flag off, GetNameParts splits m_strName, the full name these older files do
        // hold.
        m_bNameParts = false;
    }

    if (ar.IsLoading() && !bMemoryCopy) {
        // Control characters go first, since removing one at the edge of a name can expose a blank
        // that the trimming below then takes away.
        RemoveControlCharsFromNames();
        TrimSpaces(m_strLastName);
        TrimSpaces(m_strFirstName);
        TrimSpaces(m_strName);
        TrimSpaces(m_strShortName);
    }
}

// --- names --------------------------------------------------------------------------------

int CUcitel::GetNameFormat() const { return m_pRok ? m_pRok->m_nNameFormat : kDefaultNameFormat; }

std::string CUcitel::FormatFullName(int nFormat) const {
    return FormatPersonName(nFormat < 0 ? GetNameFormat() : nFormat, m_strFirstName, m_strLastName, m_strNamePrefix,
                            m_strNameSuffix);
}

void CUcitel::GetNameParts(std::string& first, std::string& last, std::string& prefix, std::string& suffix) const {
    if (m_bNameParts) {
        first = m_strFirstName;
        last = m_strLastName;
        prefix = m_strNamePrefix;
        suffix = m_strNameSuffix;
        return;
    }
    // The split is made on each call and not kept, so a changed name or year format takes effect
    // at once.
    SplitPersonName(GetNameFormat(), m_strName, first, last, prefix, suffix);
}

int CUcitel::GuessGender() const {
    const std::string& name = m_strName;
    if (CountUtf8Chars(name) < 3) return 0;
    const bool bHungarian = GetLanguageLetter() == 'h';
    std::size_t nStart = 0;
    // Equality is allowed so that a trailing blank ends the loop cleanly: for "Eva " the second
    // pass starts at 4, finds an empty word, skips it and moves on to 5.
    while (nStart <= name.size()) {
        std::size_t nEnd = name.find(' ', nStart);
        if (nEnd == std::string::npos) nEnd = name.size();
        const std::string word = name.substr(nStart, nEnd - nStart);
        if (!word.empty()) {
            if (bHungarian) {
                // The escapes are the UTF-8 bytes of "é", matching the encoding of the name.
                if (EndsWith(word, "n\xC3\xA9")) return 1;
            } else if (EndsWith(word, "\xC3\xA1") || EndsWith(word, "ova")) {
                // "Nováková" matches by its final "á" and "Novakova" by "ova", but "Eva" alone
                // matches neither and leaves the result at 0.
                return 1;
            }
        }
        nStart = nEnd + 1;
    }
    return 0;
}

void CUcitel::ClearNamePartsIfEmpty() {
    // One remaining name is enough to keep the flag. Without either, clearing it makes
    // GetNameParts fall back to m_strName.
    if (m_strFirstName.empty() && m_strLastName.empty()) m_bNameParts = false;
}

void CUcitel::NewChrId() {
    // The card texts of the teacher's lessons are dropped here once lessons exist.
    if (m_pCustomFields && !m_pCustomFields->GetValue("Wendora ID").empty())
        m_pCustomFields->SetValueKeepName("Wendora ID", "");
    CRokObject::NewChrId();
}

void CUcitel::GetLessons(CFastObList& out, int) const {
    out.Clear();
    out.AppendCObList(m_lstHodiny);
}

bool CUcitel::FindKartaAt(int nDay, int nPeriod, int nWeek, int nTerm, CKarta*& pOut) const {
    CFastObList cards;
    // The arguments are in a different order from this method's own parameters, and all are ints,
    // so the compiler would not notice a swap. If several cards cover the position, the first one
    // collected is returned.
    CollectKartaAtSlot(cards, nTerm, nWeek, nDay, nPeriod, 0);
    pOut = cards.IsEmpty() ? nullptr : static_cast<CKarta*>(cards.GetAt(0));
    return pOut != nullptr;
}

void CUcitel::GetDozorStats(int& nCount, int& nMinutes) const {
    // Both results are zeroed before the year is tested, so callers get valid figures for a
    // teacher without a year.
    nCount = 0;
    nMinutes = 0;
    if (!m_pRok) return;
    for (const CDozor* pDozor : m_pRok->m_lstDozory) {
        if (pDozor->m_pUcitel != this) continue;
        ++nCount;
        // Two duties of 15 and 20 minutes give a count of 2 and 35 minutes.
        nMinutes += pDozor->GetDurationMinutes();
    }
}

std::string CUcitel::GetDozorStatText(int nWhich) const {
    if (nWhich != 0 && nWhich != 1) return {};
    int nCount = 0;
    int nMinutes = 0;
    GetDozorStats(nCount, nMinutes);
    const int nValue = nWhich == 0 ? nCount : nMinutes;
    const int nMin = nWhich == 0 ? m_nMinDozorovPocet : m_nMinDozorovMinut;
    const int nMax = nWhich == 0 ? m_nMaxDozorovPocet : m_nMaxDozorovMinut;
    // A count of 3 with limits 2 and 5 gives "3/2-5". With a limit set, a figure of 0 is shown
    // too, as "0/2-5"; without limits it gives an empty text.
    if (nMin >= 0 || nMax >= 0) return std::to_string(nValue) + "/" + FormatMinMaxText(nMin, nMax);
    return nValue != 0 ? std::to_string(nValue) : std::string();
}

bool CUcitel::IsInLesson(const CObject* pLesson, int) const {
    const auto* pHodina = DynamicDowncast<CHodina>(pLesson);
    // An object that is not a CHodina gives false, and the teacher is matched by identity, not by
    // name or id.
    return pHodina && pHodina->m_lstUcitelia.Contains(this);
}

// CHodina: construction, reset and copy, binding to the year, the archive form,
// the edit step, student limits, seminar numbering and the small queries the
// record needs itself. Room slots and term rules: CHodina_Slots.cpp; JSON and
// texts: CHodina_Exchange.cpp.

#include "lessons/CHodina.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "lessons/CKarta.h"
#include "lessons/CPrintTextKarta.h"
#include "model/CCustomFields.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"

IMPLEMENT_DYNCREATE(CHodina, CRokObject)

namespace {

// Anything that is not a record gives -1, and so does a null pointer.
int IdOf(const CObject* p) {
    // By the run-time class, not dynamic_cast: a save asks this for every id of every
    // lesson, and the cast's walk over the type hierarchy was a sixth of the lessons' save.
    const auto* pRecord = DynamicDowncast<CRecord>(p);
    return pRecord ? pRecord->GetRecordId() : -1;
}

/// A list of records as a count and ids (store), or read into the list against a lookup
/// list (load: unknown ids are skipped). Without a lookup list every id is skipped.
void SerializeRecordIds(CArchive& ar, CXList& list, const CFastObList* pLookup, const char* what) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(list.GetCount());
        // An entry that is not a record is written as -1 rather than left out, so the count before
        // it stays right; loading skips it.
        for (CObject* p : list) ar << static_cast<std::int32_t>(IdOf(p));
        return;
    }
    list.RemoveAll();
    const int n = ar.ReadCount("a lesson", what);
    for (int i = 0; i < n; ++i) {
        const int nId = ar.ReadInt();
        // The id has been read by now even if it is dropped. Skipping it before the read would
        // shift everything after it in the archive.
        if (!pLookup || nId < 0 || nId > CXList::kMaxRecordId) continue;
        if (CRecord* p = FindRecordById(*pLookup, nId)) list.AddTail(p);
    }
}

/// The day definition of new lessons: the settings' default day entry.
CDen* FindDefaultDenEntry(const CRok& rok) { return rok.GetDefaultDen(); }

}  // namespace

// The inherited list pointer is aimed at the first room slot. The custom fields are created once
// here, and InitFrom with no source then sets the defaults.
CHodina::CHodina() {
    m_pList = &m_aSlotUcebne[0];
    CreateCustomFields(kHodinaCustomFieldTable);
    m_nTableType = RokTableLessons;
    InitFrom(nullptr);
}

CHodina::~CHodina() {
    // The slot lists are members; the base must not see a pointer into them any more.
    m_pList = nullptr;
}

// --- reset and copy ------------------------------------------------------------------------

void CHodina::InitFrom(CHodina* pSrc) {
    // Without this test the reset below would wipe the source before it could be copied.
    if (pSrc == this) {
        // Copying a lesson onto itself keeps everything; only the slots are normalised.
        NormalizeUcebnaSlots();
        return;
    }
    // Everything is reset first and then overwritten from the source. What the second half does
    // not mention stays at its reset value in a copy: the cards, the print texts, the link and the
    // work fields. A new field must be added to both halves if it is to be copied.
    m_lstSkupiny.RemoveAll();
    m_pPrintText.reset();
    m_pPredmet = nullptr;
    m_lstUcitelia.RemoveAll();
    m_nLength = 0;
    m_nCount = 1;
    m_lstKarty.RemoveAll();
    m_nSlotCount = 0;
    for (CXList& list : m_aSlotUcebne) list.RemoveAll();
    m_nMinStudents = -1;
    m_nMaxStudents = -1;
    m_nLegacy = 0;
    m_nSeminarId = -1;
    m_nSeminar = -1;
    m_pLink = nullptr;
    m_nWeekCycle = 1;
    m_aCycleWeeks.fill(1);
    m_nReservedB = -1;
    m_lstSeminarTriedy.RemoveAll();
    m_nSeminarGroup = -1;
    m_nWork = -1;
    m_strWork.clear();
    m_bWork = 0;
    m_aWork = {0, 0};
    m_pTermDef = nullptr;
    m_nTerms = 0;
    m_pDenDef = nullptr;
    m_pTyzdenDef = nullptr;
    m_nMinutes = -1;
    m_strWorkTexts = {};
    m_nDistribution = 0;
    m_strOwnSubjectText.clear();
    m_strAltCardText1.clear();
    m_strAltCardText0.clear();
    if (!pSrc) return;

    // Brings the source's slots into their normal form before they are copied, so the call may
    // change the source as well.
    pSrc->NormalizeUcebnaSlots();
    m_lstSkupiny = pSrc->m_lstSkupiny;
    m_pPredmet = pSrc->m_pPredmet;
    m_lstUcitelia = pSrc->m_lstUcitelia;
    m_nLength = pSrc->m_nLength;
    m_nCount = pSrc->m_nCount;
    m_nMinStudents = pSrc->m_nMinStudents;
    m_nMaxStudents = pSrc->m_nMaxStudents;
    m_nSlotCount = pSrc->m_nSlotCount;
    m_aSlotUcebne = pSrc->m_aSlotUcebne;
    m_aResolvedUcebne = pSrc->m_aResolvedUcebne;
    m_aSectionUcebne = pSrc->m_aSectionUcebne;
    m_nSeminarId = pSrc->m_nSeminarId;
    m_nSeminar = pSrc->m_nSeminar;
    m_nWeekCycle = pSrc->m_nWeekCycle;
    m_aCycleWeeks = pSrc->m_aCycleWeeks;
    m_nReservedB = pSrc->m_nReservedB;
    m_lstSeminarTriedy = pSrc->m_lstSeminarTriedy;
    m_nSeminarGroup = pSrc->m_nSeminarGroup;
    m_nWork = pSrc->m_nWork;
    m_pTermDef = pSrc->m_pTermDef;
    m_nTerms = pSrc->m_nTerms;
    m_pDenDef = pSrc->m_pDenDef;
    m_pTyzdenDef = pSrc->m_pTyzdenDef;
    m_nMinutes = pSrc->m_nMinutes;
    // The values are copied by name into this lesson's own set, so the two lessons do not share
    // one object and later edits stay apart.
    if (pSrc->m_pCustomFields && m_pCustomFields.get() != pSrc->m_pCustomFields.get()) {
        if (!m_pCustomFields) CreateCustomFields(kHodinaCustomFieldTable);
        for (int i = 0; i < pSrc->m_pCustomFields->GetCount(); ++i)
            m_pCustomFields->SetValueKeepName(pSrc->m_pCustomFields->GetFieldName(i),
                                              pSrc->m_pCustomFields->GetFieldValue(i));
    }
    m_nDistribution = pSrc->m_nDistribution;
    m_strOwnSubjectText = pSrc->m_strOwnSubjectText;
    m_strAltCardText1 = pSrc->m_strAltCardText1;
    m_strAltCardText0 = pSrc->m_strAltCardText0;
}

// Sets the owner and fills in whichever of the term, day and week definitions is still empty;
// those already set are kept. Each one filled in is followed by a validation. With a null year
// just the owner changes.
void CHodina::AttachToRok(CRok* pRok) {
    AttachOwner(pRok);
    if (!pRok) return;
    if (!m_pTermDef) {
        m_pTermDef = pRok->FindAllTermEntry();
        ValidateTermTyzdenDen();
    }
    if (!m_pDenDef) {
        m_pDenDef = FindDefaultDenEntry(*pRok);
        ValidateTermTyzdenDen();
    }
    if (!m_pTyzdenDef) {
        m_pTyzdenDef = pRok->FindAllTyzdenEntry();
        ValidateTermTyzdenDen();
    }
}

// Keeps the first occurrence and the order, so A, B, A becomes A, B. If the counts agree nothing
// was repeated and the list is left alone.
void CHodina::DropRepeatedSeminarTrieda() {
    CObList unique;
    for (CObject* p : m_lstSeminarTriedy)
        if (!unique.Contains(p)) unique.AddTail(p);
    if (unique.GetCount() == m_lstSeminarTriedy.GetCount()) return;
    m_lstSeminarTriedy.RemoveAll();
    m_lstSeminarTriedy.AddTail(unique);
}

// --- archive -------------------------------------------------------------------------------

void CHodina::Serialize(CArchive& ar) {
    // The fields carry no names or tags, so the load must read them in exactly the order of the
    // store. The file version decides which of them an archive holds; a new field needs its own
    // version test in the load half.
    CRokObject::Serialize(ar);
    const int v = GetFileVersion();
    CRok* pRok = m_pRok;

    if (ar.IsStoring()) {
        for (int i = 0; i < 3; ++i) ar << std::int32_t{0};
        ar << m_strName;
        ar << static_cast<std::int32_t>(m_nLength) << static_cast<std::int32_t>(m_nCount);
        ar << m_strShortName;
        ar << static_cast<std::int32_t>(m_nReservedA);
        // The count written must equal the number of slot lists written further down, so both use
        // the clamped value.
        const int nSlots = std::clamp(m_nSlotCount, 0, kMaxSlots);
        ar << static_cast<std::int32_t>(nSlots);
        ar << static_cast<std::int32_t>(m_nReservedC);
        // A lesson without a subject or definition writes -1, which reads back as none.
        ar << static_cast<std::int32_t>(IdOf(m_pPredmet));
        SerializeRecordIds(ar, m_lstSkupiny, nullptr, "groups");
        SerializeRecordIds(ar, m_lstUcitelia, nullptr, "teachers");
        for (int i = 0; i < nSlots; ++i) m_aSlotUcebne[static_cast<std::size_t>(i)].SerializeIds(ar, nullptr);
        // The clamp keeps the count within the array, and the loop writes exactly that many flags.
        const int nCycle = std::clamp(m_nWeekCycle, 1, kMaxWeekCycle);
        ar << static_cast<std::int32_t>(nCycle);
        for (int i = 0; i < nCycle; ++i) ar << static_cast<std::int32_t>(m_aCycleWeeks[static_cast<std::size_t>(i)]);
        ar << std::int32_t{0};  // legacy value
        ar << std::int32_t{0};  // placeholder
        ar << static_cast<std::int32_t>(m_nSeminarId) << static_cast<std::int32_t>(m_nSeminarGroup);
        ar << static_cast<std::int32_t>(m_nSeminar);
        ar << static_cast<std::int32_t>(m_nReservedB);
        // The flag byte tells the load whether a block of print texts follows.
        ar << static_cast<std::uint8_t>(m_pPrintText ? 1 : 0);
        if (m_pPrintText) m_pPrintText->Serialize(ar);
        SerializeRecordIds(ar, m_lstSeminarTriedy, nullptr, "seminar classes");
        ar << m_strName2;
        ar << static_cast<std::int32_t>(m_nMaxStudents);
        ar << static_cast<std::int32_t>(IdOf(m_pTermDef)) << static_cast<std::int32_t>(IdOf(m_pTyzdenDef))
           << static_cast<std::int32_t>(IdOf(m_pDenDef));
        ar << static_cast<std::int32_t>(m_nTerms);
        ar << static_cast<std::int32_t>(m_nMinutes);
        ar << static_cast<std::int32_t>(m_nDistribution);
        ar << m_strOwnSubjectText;
        ar << static_cast<std::int32_t>(m_nMinStudents);
        ar << m_strAltCardText1 << m_strAltCardText0;
        return;
    }

    // --- load ---
    for (int i = 0; i < 3; ++i) ar.ReadInt();
    ar >> m_strName;
    ar.ExchangeInt(m_nLength);
    ar.ExchangeInt(m_nCount);
    ar >> m_strShortName;
    ar.ExchangeInt(m_nReservedA);
    // A stored slot count above 7 cannot be held: the extra slots are read and dropped.
    int nStoredSlots = 1;
    // Files before version 12 hold no count and have a single slot.
    if (v >= 12) nStoredSlots = ar.ReadCount("a lesson", "room slots");
    // The two counts are kept apart on purpose: with 9 stored slots the lesson keeps 7, but the
    // loops below still run 9 times to read past the rest.
    m_nSlotCount = std::min(nStoredSlots, kMaxSlots);
    // The lists must be empty here because the room ids read further down are appended.
    for (CXList& list : m_aSlotUcebne) list.RemoveAll();
    // Before version 269 each slot had two flags for the shared and the home room, plus a third
    // number that is read and dropped. Newer files name such rooms by id among the slot's rooms.
    if (v < 269) {
        for (int i = 0; i < nStoredSlots; ++i) {
            const int nShared = ar.ReadInt();
            const int nHome = ar.ReadInt();
            ar.ReadInt();
            if (i >= kMaxSlots) continue;
            SetSlotSpecialUcebnaNoRebuild(UcebnaSpecialShared, i, nShared != 0);
            SetSlotSpecialUcebnaNoRebuild(UcebnaSpecialHome, i, nHome != 0);
        }
    }
    ar.ExchangeInt(m_nReservedC);
    const int nPredmetId = ar.ReadInt();
    // Without a year there is no list to search, so the subject stays empty; the id is read either
    // way.
    m_pPredmet = pRok ? pRok->m_lstPredmety.FindById(nPredmetId) : nullptr;
    SerializeRecordIds(ar, m_lstSkupiny, pRok ? &pRok->m_lstSkupiny : nullptr, "groups");
    SerializeRecordIds(ar, m_lstUcitelia, pRok ? &pRok->m_lstUcitelia : nullptr, "teachers");
    {
        // A slot's ids name classrooms or, from version 269, special rooms: the first classroom
        // with the id, else the first special room, as a search of the two lists one after the
        // other finds it (the year's read indexes both lists once).
        const CFastObList* pRooms = pRok ? &pRok->m_lstUcebne : nullptr;
        const CFastObList* pSpecial = pRok && v >= 269 ? &pRok->m_lstSpecialUcebne : nullptr;
        for (int i = 0; i < nStoredSlots; ++i) {
            // A null slot marks one beyond the limit: its ids are consumed but stored nowhere.
            CXList* pSlot = i < kMaxSlots ? &m_aSlotUcebne[static_cast<std::size_t>(i)] : nullptr;
            const int n = ar.ReadCount("a record", "record ids");
            for (int k = 0; k < n; ++k) {
                std::int32_t id = 0;
                ar >> id;
                if (!pSlot || !pRooms || id == -1 || id > CXList::kMaxRecordId) continue;
                CRecord* p = FindRecordById(*pRooms, id);
                if (!p && pSpecial) p = FindRecordById(*pSpecial, id);
                if (p) pSlot->AddTail(p);  // ids that name no room are left out
            }
        }
    }
    if (v >= 5) {
        const int nCycle = ar.ReadCount("a lesson", "week cycle");
        // Weeks without a stored flag count as 1. Flags past the limit are read and dropped, and a
        // stored count of 0 becomes a cycle of one week.
        m_aCycleWeeks.fill(1);
        for (int i = 0; i < nCycle; ++i) {
            const int nFlag = ar.ReadInt();
            if (i < kMaxWeekCycle) m_aCycleWeeks[static_cast<std::size_t>(i)] = nFlag;
        }
        m_nWeekCycle = std::clamp(nCycle, 1, kMaxWeekCycle);
    }
    // This number and the one from version 22 are the two zeros written after the week flags; they
    // are read just to keep the position.
    if (v >= 14) ar.ReadInt();
    m_nLegacy = 0;
    if (v >= 22) ar.ReadInt();
    if (v >= 31) {
        ar.ExchangeInt(m_nSeminarId);
        ar.ExchangeInt(m_nSeminarGroup);
    } else {
        m_nSeminarId = -1;
        m_nSeminarGroup = 0;
    }
    if (v >= 34)
        ar.ExchangeInt(m_nSeminar);
    else
        m_nSeminar = 0;
    if (v >= 42) ar.ExchangeInt(m_nReservedB);
    m_pPrintText.reset();
    if (v >= 53) {
        std::uint8_t bTexts = 0;
        ar >> bTexts;
        if (bTexts != 0) {
            auto pTexts = std::make_unique<CPrintTextKarta>();
            pTexts->Serialize(ar);
            m_pPrintText = std::move(pTexts);
        }
    }
    if (v >= 58) {
        SerializeRecordIds(ar, m_lstSeminarTriedy, pRok ? &pRok->m_lstTriedy : nullptr, "seminar classes");
        // Replaces the value read above: from version 58 the mark is 1 exactly when the lesson has
        // seminar classes.
        m_nSeminar = m_lstSeminarTriedy.IsEmpty() ? 0 : 1;
    }
    if (v >= 64) ar >> m_strName2;
    if (v >= 202) ar.ExchangeInt(m_nMaxStudents);
    // From version 210 the three definitions are stored as ids. Files before 206 get the year's
    // entries for all terms and all weeks and a day entry chosen by type. Versions 206 to 209 take
    // neither branch, and definitions still empty are filled by AttachToRok at the end.
    if (v >= 210) {
        const int nTermId = ar.ReadInt();
        const int nTyzdenId = ar.ReadInt();
        const int nDenId = ar.ReadInt();
        m_pTermDef = pRok ? pRok->m_lstTermy.FindById(nTermId) : nullptr;
        m_pTyzdenDef = pRok ? pRok->m_lstTyzdne.FindById(nTyzdenId) : nullptr;
        m_pDenDef = pRok ? pRok->m_lstDni.FindById(nDenId) : nullptr;
    } else if (v < 206 && pRok) {
        m_pTermDef = pRok->FindAllTermEntry();
        ValidateTermTyzdenDen();
        m_pTyzdenDef = pRok->FindAllTyzdenEntry();
        ValidateTermTyzdenDen();
        m_pDenDef = nullptr;
        // Takes the first day entry of this type; if the year has none, the day stays empty for
        // now.
        for (CDen* p : pRok->m_lstDni)
            if (p->m_nTyp == ObdobieAnyOne) {
                m_pDenDef = p;
                break;
            }
        ValidateTermTyzdenDen();
    }
    if (v >= 210) ar.ExchangeInt(m_nTerms);
    if (v >= 233) ar.ExchangeInt(m_nMinutes);
    if (v >= 307) ar.ExchangeInt(m_nDistribution);
    if (v >= 323) {
        ar >> m_strOwnSubjectText;
        // One lesson with a text of its own is enough to set the year's mark; a lesson without one
        // does not clear it.
        if (!m_strOwnSubjectText.empty() && pRok) pRok->m_bOwnSubjectText = true;
    }
    if (v >= 327) ar.ExchangeInt(m_nMinStudents);
    if (v >= 335) ar >> m_strAltCardText1 >> m_strAltCardText0;
    DropRepeatedSeminarTrieda();
    // Definitions that named no entry are filled as for a new lesson, so that a loaded
    // lesson always has all three.
    if (pRok && (!m_pTermDef || !m_pTyzdenDef || !m_pDenDef)) AttachToRok(pRok);
}

// --- editing -------------------------------------------------------------------------------

void CHodina::ApplyEdit(CHodina& edited, CPredmet* pPredmet, int nCount, int nLength, const CObList* pZiaci1,
                        const CObList* pZiaci2) {
    // Takes over the edited copy's data. The lesson leaves the year while it still has its old
    // groups, teachers and cards, is then overwritten, and is added again with the new ones. The
    // year is held in a local so that the later steps do not depend on the member after the
    // removal.
    CRok* pRok = m_pRok;
    if (pRok) pRok->DeleteHodina(this, false);
    InitFrom(&edited);
    // A null subject or a negative count or length means that the edited copy's value stands.
    if (pPredmet) m_pPredmet = pPredmet;
    if (nCount >= 0) m_nCount = nCount;
    if (nLength >= 0) m_nLength = nLength;
    if (!pRok) return;
    pRok->AddHodina(this);
    // InitFrom emptied the card list and does not copy cards, so the lesson needs new ones for its
    // count.
    pRok->CreateMissingKarta(this);
    // Students come after the lesson is back in the year. Either list may be null, and entries
    // that are not students are passed over.
    if (pZiaci1)
        for (CObject* p : *pZiaci1)
            if (auto* pZiak = dynamic_cast<CZiak*>(p)) pZiak->AddHodinaIfRequested(this);
    if (pZiaci2)
        for (CObject* p : *pZiaci2)
            if (auto* pZiak = dynamic_cast<CZiak*>(p)) pZiak->AddLockedHodinaIfRequested(this);
    // Comes last, once both groups of students have been offered the changed lesson.
    pRok->RemoveZiakFromForeignHodina();
}

// --- student limits ------------------------------------------------------------------------

int CHodina::GetMaxStudents() const {
    // The lesson's own limit goes before the subject's; -1 means that neither sets one.
    if (m_nMaxStudents != -1) return m_nMaxStudents;
    if (m_pPredmet && m_pPredmet->m_nMaxStudents != -1) return m_pPredmet->m_nMaxStudents;
    return -1;
}

// The student limit narrowed by the room. It looks at the rooms solely when the lesson has exactly
// one slot with resolved rooms; otherwise the plain limit is the answer.
int CHodina::GetCapacity() const {
    const int nMax = GetMaxStudents();
    if (m_nSlotCount != 1) return nMax;
    const CXList& rooms = m_aResolvedUcebne[0];
    if (rooms.IsEmpty()) return nMax;
    int nRoom = -1;
    for (CObject* p : rooms) {
        const auto* pUcebna = dynamic_cast<const CUcebna*>(p);
        // One room without a stated capacity, or an entry that is not a classroom, means the rooms
        // set no bound.
        if (!pUcebna || pUcebna->m_nCapacity == -1) return nMax;
        nRoom = std::max(nRoom, pUcebna->m_nCapacity);
    }
    // The largest room counts, since the lesson could be held there: with a limit of 30 and rooms
    // for 20 and 25 the result is 25, and without a limit it is also 25.
    return nMax == -1 ? nRoom : std::min(nMax, nRoom);
}

std::string CHodina::GetMaxStudentsText() const {
    const int n = GetMaxStudents();
    return n == -1 ? std::string() : std::to_string(n);
}

// The result is students minus places, so free places come out negative: groups of 18 and 10 with
// a limit of 30 give -2, and a positive value is the excess. -9999 stands for no limit.
int CHodina::GetFreePlaces() const {
    const int nMax = GetMaxStudents();
    if (nMax == -1) return -9999;
    int nSum = 0;
    for (CObject* p : m_lstSkupiny) {
        const int n = static_cast<const CSkupina*>(p)->m_nZiakCount;
        // An unknown group size gives one less than an empty lesson would, -31 for a limit of 30,
        // so it cannot be mistaken for a real result.
        if (n < 0) return -nMax - 1;
        nSum += n;
    }
    return nSum - nMax;
}

// Counts the students of one class, or of all groups when the class is null. A group of unknown
// size makes the sum -1, but groups of other classes are skipped before that test.
int CHodina::GetZiakCount(const CTrieda* pTrieda) const {
    int nSum = 0;
    for (CObject* p : m_lstSkupiny) {
        const auto* pSkupina = static_cast<const CSkupina*>(p);
        if (pTrieda && pSkupina->m_pTrieda != pTrieda) continue;
        if (pSkupina->m_nZiakCount < 0) return -1;
        nSum += pSkupina->m_nZiakCount;
    }
    return nSum;
}

// --- seminar groups --------------------------------------------------------------------------

void CHodina::AssignSeminarGroupNumber() {
    // Numbers the seminar lessons of one subject within a class. A lesson without seminar classes
    // gets -1, and a number already given is kept, so repeated calls change nothing.
    if (m_lstSeminarTriedy.IsEmpty()) {
        m_nSeminarGroup = -1;
        return;
    }
    if (m_nSeminarGroup >= 1) return;
    // The first seminar class stands for the lesson; the others play no part in the numbering.
    const CObject* pTrieda = m_lstSeminarTriedy.GetHead();
    int nMax = 0;
    if (m_pRok) {
        // The lessons of the class: those of its groups and the seminar lessons open to it.
        for (CHodina* pOther : m_pRok->m_lstHodiny) {
            if (pOther == this || pOther->m_lstSeminarTriedy.IsEmpty() || pOther->m_pPredmet != m_pPredmet) continue;
            bool bOfClass = pOther->m_lstSeminarTriedy.Contains(pTrieda);
            for (CObject* p : pOther->m_lstSkupiny)
                if (static_cast<const CSkupina*>(p)->m_pTrieda == pTrieda) bOfClass = true;
            if (bOfClass) nMax = std::max(nMax, pOther->m_nSeminarGroup);
        }
    }
    // One above the highest number in use, so gaps are not refilled: 1 and 3 give 4, and the first
    // lesson gets 1.
    m_nSeminarGroup = nMax + 1;
}

// Orders by subject, then main class, then seminar group: subject 12, class 5 and group 2 give (12
// * 100 + 5) * 1000 + 2 = 1205002. The parts stay apart for class ids below 100 and group numbers
// below 1000. A missing subject or class counts as 0.
double CHodina::GetSortKey() const {
    const double fPredmet = m_pPredmet ? m_pPredmet->GetRecordId() : 0;
    const CTrieda* pTrieda = GetMainTrieda();
    double fKey = pTrieda ? (fPredmet * 100 + pTrieda->GetRecordId()) * 1000 : fPredmet * 100 * 1000;
    if (!m_lstSeminarTriedy.IsEmpty()) fKey += m_nSeminarGroup;
    return fKey;
}

// --- queries ---------------------------------------------------------------------------------

CTrieda* CHodina::GetMainTrieda() const {
    // A seminar class goes before the class of the first group. The result can be null, so callers
    // have to test it.
    if (!m_lstSeminarTriedy.IsEmpty()) return static_cast<CTrieda*>(m_lstSeminarTriedy.GetHead());
    if (!m_lstSkupiny.IsEmpty()) return static_cast<const CSkupina*>(m_lstSkupiny.GetHead())->m_pTrieda;
    return nullptr;
}

// Replaces the contents of out with the lesson's classes, each once. Without bSeminarFirst the
// seminar classes are left out altogether, not merely placed later.
void CHodina::CollectTrieda(CObList& out, bool bSeminarFirst) const {
    out.RemoveAll();
    if (bSeminarFirst)
        for (CObject* p : m_lstSeminarTriedy)
            if (!out.Contains(p)) out.AddTail(p);
    for (CObject* p : m_lstSkupiny) {
        CTrieda* pTrieda = static_cast<const CSkupina*>(p)->m_pTrieda;
        if (pTrieda && !out.Contains(pTrieda)) out.AddTail(pTrieda);
    }
}

void CHodina::AppendUcitelList(const CObList& list) {
    // Null entries and teachers the lesson already has are skipped, so the existing order stays
    // and no teacher is added twice.
    for (CObject* p : list)
        if (p && !m_lstUcitelia.Contains(p)) m_lstUcitelia.AddTail(p);
}

// The first placed card in list order, or null when none is placed.
CKarta* CHodina::FindPlacedKarta() const {
    for (CObject* p : m_lstKarty)
        if (static_cast<CKarta*>(p)->IsPlaced()) return static_cast<CKarta*>(p);
    return nullptr;
}

// The counterpart for cards still to be placed; null when there is none, which includes a lesson
// without cards.
CKarta* CHodina::FindUnplacedKarta() const {
    for (CObject* p : m_lstKarty)
        if (!static_cast<CKarta*>(p)->IsPlaced()) return static_cast<CKarta*>(p);
    return nullptr;
}

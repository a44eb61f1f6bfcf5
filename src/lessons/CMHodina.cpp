// The lesson descriptor: filling, the derived data and the queries.

#include "lessons/CMHodina.h"

#include <algorithm>
#include <cmath>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "records/CDozor.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"


namespace {

/// Loads that differ by more than this count as unequal.
constexpr double kLoadTolerance = 0.001;

/// Highest seminar group number the descriptor looks at for one subject.
constexpr int kMaxSeminarGroup = 200;

// Requests with importance 4 to 7 are left out of both the seminar load and the request count.
bool IsInactiveRequest(int nImportance) { return nImportance >= 4 && nImportance <= 7; }

// Compares addresses position by position, so the same objects in another order count as
// different.
bool SameOrder(const CObList& a, const CObList& b) {
    if (a.GetCount() != b.GetCount()) return false;
    for (int i = 0; i < a.GetCount(); ++i)
        if (a.GetAt(i) != b.GetAt(i)) return false;
    return true;
}

/// The highest seminar group number among the subject's seminar lessons, at most 200.
int MaxSeminarGroupOf(const CPredmet* pPredmet) {
    if (!pPredmet) return 0;
    int nMax = 0;
    for (CObject* p : pPredmet->m_lstHodiny) {
        const auto* pHodina = DynamicDowncast<CHodina>(p);
        if (pHodina && pHodina->IsSeminar()) nMax = std::max(nMax, pHodina->m_nSeminarGroup);
    }
    // RecalculatePeriods scans the descriptor's lessons once for each number up to this value, so
    // a lesson numbered 5000 costs 200 passes, not 5000.
    return std::min(nMax, kMaxSeminarGroup);
}

/// The room entries of a slot list that stand for rooms (section heads are markers only).
bool IsRoomEntry(const CObject* p) {
    const auto* pUcebna = DynamicDowncast<CUcebna>(p);
    return pUcebna && pUcebna->m_nSpecialKind < UcebnaSpecialOptimal;
}

unsigned MaskUnionOf(const CObdobie* pEntry) {
    return pEntry ? static_cast<unsigned>(pEntry->GetMaskUnion()) : 0u;
}

}  // namespace

// --- construction and filling ---------------------------------------------------------------

CMHodina::CMHodina() { Clear(true); }

CMHodina::~CMHodina() = default;

// A full clear also drops the source lists, the context and the masks. A partial one keeps the
// list named by m_nFocus, because RecalculateLists rebuilds the rest from it. Neither touches
// m_pRok, which Assign and FillForGroup count on when they test it afterwards.
void CMHodina::Clear(bool bAll) {
    if (bAll) {
        m_nValid = 0;
        m_bContractWeight = false;
        m_lstHodina.Clear();
        m_lstKarta.Clear();
        m_lstDozor.Clear();
        m_nFocus = -1;
        m_pTrieda = nullptr;
        m_pPredmet = nullptr;
        m_pZiak = nullptr;
        m_nDelenie = -1;
        m_nTermMask = -1;
        m_nTyzdenMask = -1;
        m_nDenMask = -1;
    } else {
        if (m_nFocus != ObjectTypeLesson) m_lstHodina.Clear();
        if (m_nFocus != ObjectTypeCard) m_lstKarta.Clear();
        if (m_nFocus != ObjectTypeSupervisionDuty) m_lstDozor.Clear();
    }
    m_bDozor = false;
    m_lstPredmet.Clear();
    m_lstUcitel.Clear();
    m_lstTrieda.Clear();
    m_lstUcebna.Clear();
    m_lstSkupinaNames.RemoveAll();
    m_lstZiak.Clear();
    m_bSeminar = false;
    m_nSeminarGroup = -1;
    m_bUnequal = false;
    m_dPeriods = 0.0;
    m_nTermsUsed = 0;
    m_nTyzdneUsed = 0;
    m_nDniUsed = 0;
}

void CMHodina::AddHodina(CHodina* pHodina) {
    if (!pHodina) return;
    // The focus changes even for a lesson already listed. Lessons that were derived from cards
    // thereby become the source data, and the next RecalculateLists drops the cards.
    m_nFocus = ObjectTypeLesson;
    m_nValid = 0;
    if (m_lstHodina.Contains(pHodina)) return;
    pHodina->AssignSeminarGroupNumber();
    m_lstHodina.Add(pHodina);
}

// Makes cards the source data. Their lessons enter m_lstHodina only when the lists are validated,
// so until then the queries that read m_lstHodina do not see them.
void CMHodina::AddKarta(CKarta* pKarta) {
    if (!pKarta) return;
    m_nValid = 0;
    m_nFocus = ObjectTypeCard;
    m_lstKarta.AddUnique(pKarta);
}

void CMHodina::AddKartaList(const CObList& list) {
    for (CObject* p : list)
        if (auto* pKarta = DynamicDowncast<CKarta>(p)) AddKarta(pKarta);
}

void CMHodina::AddPlacedKarta(CHodina* pHodina) {
    if (!pHodina) return;
    for (CObject* p : pHodina->m_lstKarty) {
        auto* pKarta = DynamicDowncast<CKarta>(p);
        if (pKarta && pKarta->IsPlaced()) AddKarta(pKarta);
    }
}

void CMHodina::AddDozor(CDozor* pDozor) {
    if (!pDozor) return;
    m_nFocus = ObjectTypeSupervisionDuty;
    m_nValid = 0;
    m_lstDozor.Add(pDozor);
    m_bDozor = true;
    // Room and teacher are readable at once, without validation. RecalculateLists later rebuilds
    // both lists from m_lstDozor and leaves out repeats.
    if (pDozor->m_pUcebna) m_lstUcebna.Add(pDozor->m_pUcebna);
    if (pDozor->m_pUcitel) m_lstUcitel.Add(pDozor->m_pUcitel);
}

// Lessons, cards and duties become the source from which other lists are derived. Teachers,
// classes, subjects, rooms and students are entered directly and set the focus to -1, which tells
// Recalculate to leave the lists as they were filled.
void CMHodina::AddObject(CObject* pObject) {
    switch (GetObjectTypeCode(pObject)) {
    case ObjectTypeTeacher: m_lstUcitel.Add(pObject); m_nFocus = -1; break;
    case ObjectTypeClass: m_lstTrieda.Add(pObject); m_nFocus = -1; break;
    case ObjectTypeSubject: m_lstPredmet.Add(pObject); m_nFocus = -1; break;
    case ObjectTypeRoom: m_lstUcebna.Add(pObject); m_nFocus = -1; break;
    case ObjectTypeStudent: m_lstZiak.Add(pObject); m_nFocus = -1; break;
    case ObjectTypeLesson: AddHodina(DynamicDowncast<CHodina>(pObject)); break;
    case ObjectTypeCard: AddKarta(DynamicDowncast<CKarta>(pObject)); break;
    case ObjectTypeSupervisionDuty: AddDozor(DynamicDowncast<CDozor>(pObject)); break;
    default: break;
    }
}

void CMHodina::AddObjects(const CFastObList& list) {
    for (CObject* p : list) AddObject(p);
}

// Set the context before asking for derived data: m_nDelenie, m_bSeminar and the totals depend on
// it, and m_nValid is not reset here. A null object changes nothing, which lets FillForGroup pass
// its class and subject unchecked.
void CMHodina::SetContextObject(CObject* pObject) {
    if (!pObject) return;
    if (const auto* pRecord = DynamicDowncast<CChrontaObj>(pObject))
        if (CRok* pRok = pRecord->GetOwningRok()) m_pRok = pRok;
    if (auto* pTrieda = DynamicDowncast<CTrieda>(pObject)) {
        m_pTrieda = pTrieda;
    } else if (auto* pPredmet = DynamicDowncast<CPredmet>(pObject)) {
        m_pPredmet = pPredmet;
    } else if (auto* pZiak = DynamicDowncast<CZiak>(pObject)) {
        m_pZiak = pZiak;
        // The student's class replaces a class set earlier, so the totals and the group queries
        // work on that class.
        m_pTrieda = pZiak->m_pTrieda;
    } else if (const auto* pTerm = DynamicDowncast<CTerm>(pObject)) {
        m_nTermMask = pTerm->GetMaskUnion();
    } else if (const auto* pTyzden = DynamicDowncast<CTyzden>(pObject)) {
        m_nTyzdenMask = pTyzden->GetMaskUnion();
    } else if (const auto* pDen = DynamicDowncast<CDen>(pObject)) {
        m_nDenMask = pDen->GetMaskUnion();
    }
}

void CMHodina::Assign(const CMHodina& src) {
    // Without this test the Clear below would empty the source before it is copied.
    if (&src == this) return;
    Clear(true);
    // A year already set in this descriptor wins over the one in the source.
    if (!m_pRok) m_pRok = src.m_pRok;
    m_pTrieda = src.m_pTrieda;
    m_pPredmet = src.m_pPredmet;
    m_pZiak = src.m_pZiak;
    m_nTermMask = src.m_nTermMask;
    m_nTyzdenMask = src.m_nTyzdenMask;
    m_nDenMask = src.m_nDenMask;
    // With a focus, copying the source list is enough: the Add methods set the same focus and
    // Recalculate derives the rest. Without one nothing can be derived, so the default case copies
    // the lists themselves and the focus stays at -1 from Clear.
    switch (src.m_nFocus) {
    case ObjectTypeLesson:
        for (CObject* p : src.m_lstHodina) AddHodina(static_cast<CHodina*>(p));
        break;
    case ObjectTypeCard:
        for (CObject* p : src.m_lstKarta) AddKarta(static_cast<CKarta*>(p));
        break;
    case ObjectTypeSupervisionDuty:
        for (CObject* p : src.m_lstDozor) AddDozor(static_cast<CDozor*>(p));
        break;
    default:
        m_lstHodina.Append(src.m_lstHodina);
        m_lstKarta.Append(src.m_lstKarta);
        m_lstDozor.Append(src.m_lstDozor);
        m_lstPredmet.Append(src.m_lstPredmet);
        m_lstTrieda.Append(src.m_lstTrieda);
        m_lstUcitel.Append(src.m_lstUcitel);
        m_lstUcebna.Append(src.m_lstUcebna);
        m_lstZiak.Append(src.m_lstZiak);
        break;
    }
    const int nBits = src.m_nValid | kValidLists;
    Recalculate(nBits);
    m_nValid |= nBits;
}

// --- derived data --------------------------------------------------------------------------------

void CMHodina::Validate(int nBits) {
    if (nBits & kValidPeriods) nBits |= kValidLists;  // the totals read the derived lists
    // Work already done is not repeated. If the lists are valid and totals are requested, only
    // kValidPeriods is left here, and Recalculate goes straight to the totals.
    const int nMissing = nBits & ~m_nValid;
    if (nMissing == 0) return;
    Recalculate(nMissing);
    m_nValid |= nMissing;
}

void CMHodina::Recalculate(int nBits) {
    // Without a focus the lists were filled by hand, and the partial Clear in RecalculateLists
    // would wipe them with nothing to rebuild them from. Validate still marks the bits as valid in
    // this case.
    if (m_nFocus < 0) return;
    // The totals read the lists: a caller asking for them alone on stale lists gets both.
    if ((nBits & kValidPeriods) && !(m_nValid & kValidLists)) nBits |= kValidLists;
    // Lists come first: RecalculateLists runs Clear(false), which zeroes m_dPeriods and
    // m_bUnequal, so the reverse order would lose the totals. Duties have no totals.
    if (nBits & kValidLists) RecalculateLists();
    if ((nBits & kValidPeriods) && (m_nFocus == ObjectTypeLesson || m_nFocus == ObjectTypeCard))
        RecalculatePeriods();
}

// Works in two stages. The switch reads what is specific to the focus: masks, rooms and, for
// cards, the lessons behind them. Cards and lessons then share the second stage, which derives
// subjects, teachers, classes, groups and seminar data from m_lstHodina.
void CMHodina::RecalculateLists() {
    Clear(false);
    switch (m_nFocus) {
    case ObjectTypeCard:
        for (CObject* p : m_lstKarta) {
            const auto* pKarta = static_cast<const CKarta*>(p);
            if (pKarta->m_pHodina) m_lstHodina.AddUnique(pKarta->m_pHodina);
            // An unplaced card still contributes its lesson, but no terms, weeks, days or rooms.
            if (!pKarta->IsPlaced()) continue;
            m_nTermsUsed |= static_cast<unsigned>(pKarta->GetLessonTermsMask());
            m_nTyzdneUsed |= static_cast<unsigned>(pKarta->m_nWeeks);
            m_nDniUsed |= static_cast<unsigned>(pKarta->m_nDays);
            // The clamp keeps the slot index within 0 to kSlotCount - 1 whatever count the lesson
            // reports.
            const int nSlots = std::clamp(pKarta->GetLessonSlotCount(), 0, CKarta::kSlotCount);
            for (int k = 0; k < nSlots; ++k)
                if (CUcebna* pUcebna = pKarta->GetUcebnaInSlot(k)) m_lstUcebna.AddUnique(pUcebna);
        }
        break;
    case ObjectTypeLesson:
        for (CObject* p : m_lstHodina) {
            const auto* pHodina = static_cast<const CHodina*>(p);
            m_nTermsUsed |= MaskUnionOf(pHodina->m_pTermDef);
            m_nTyzdneUsed |= MaskUnionOf(pHodina->m_pTyzdenDef);
            m_nDniUsed |= MaskUnionOf(pHodina->m_pDenDef);
            const int nSlots = std::clamp(pHodina->GetSlotCount(), 0, CHodina::kMaxSlots);
            // For lessons the rooms come from the slot lists, whereas for cards they are the rooms
            // set in the card's own slots.
            for (int k = 0; k < nSlots; ++k)
                for (CObject* pEntry : pHodina->GetSlotList(k))
                    if (IsRoomEntry(pEntry)) m_lstUcebna.AddUnique(pEntry);
        }
        break;
    case ObjectTypeSupervisionDuty:
        m_bDozor = true;
        for (CObject* p : m_lstDozor) {
            const auto* pDozor = static_cast<const CDozor*>(p);
            if (pDozor->m_pUcebna) m_lstUcebna.AddUnique(pDozor->m_pUcebna);
            if (pDozor->m_pUcitel) m_lstUcitel.AddUnique(pDozor->m_pUcitel);
        }
        // Duties bring no lessons, and Clear(false) has emptied m_lstHodina, so the shared stage
        // has nothing to read.
        return;
    default:
        return;
    }

    // Both fields use -1 for nothing found and -2 for mixed values. Groups of the context class
    // with divisions 2 and 2 give 2, while 2 and 3 give -2. The test for m_nDelenie >= 0 below
    // keeps a mixed result from being overwritten by later groups.
    m_nDelenie = -1;
    m_nSeminarGroup = -1;
    for (CObject* p : m_lstHodina) {
        const auto* pHodina = static_cast<const CHodina*>(p);
        if (pHodina->m_pPredmet) m_lstPredmet.AddUnique(pHodina->m_pPredmet);
        for (CObject* pUcitel : pHodina->m_lstUcitelia)
            if (pUcitel) m_lstUcitel.AddUnique(pUcitel);
        for (CObject* q : pHodina->m_lstSkupiny) {
            const auto* pSkupina = DynamicDowncast<CSkupina>(q);
            if (!pSkupina) continue;
            if (pSkupina->m_pTrieda) m_lstTrieda.AddUnique(pSkupina->m_pTrieda);
            if (pSkupina->m_pTrieda && pSkupina->m_pTrieda == m_pTrieda) {
                if (m_nDelenie == -1)
                    m_nDelenie = pSkupina->m_nDelenie;
                else if (m_nDelenie >= 0 && m_nDelenie != pSkupina->m_nDelenie)
                    m_nDelenie = -2;
            }
            // Whole-class and automatic groups are not named. The check is by text, so equally
            // named groups of two classes yield one entry.
            if (!pSkupina->m_bEntireClass && !pSkupina->m_bAutomatic &&
                m_lstSkupinaNames.Find(pSkupina->GetName()) < 0)
                m_lstSkupinaNames.Add(pSkupina->GetName());
        }
        if (pHodina->IsSeminar()) {
            if (m_nSeminarGroup == -1)
                m_nSeminarGroup = pHodina->m_nSeminarGroup;
            else if (m_nSeminarGroup != pHodina->m_nSeminarGroup)
                m_nSeminarGroup = -2;
            // Without a context class one seminar lesson is enough to set the flag. With one, the
            // lesson must list that class among its seminar classes.
            if (!m_pTrieda) m_bSeminar = true;
            for (CObject* pTrieda : pHodina->m_lstSeminarTriedy) {
                if (!pTrieda) continue;
                m_lstTrieda.AddUnique(pTrieda);
                if (pTrieda == m_pTrieda) m_bSeminar = true;
            }
        }
    }
}

// Without a context class the lessons are simply summed. With one, parallel groups must not be
// added up, so the largest load of each division is taken, and for seminars the largest student or
// group score is added on top.
void CMHodina::RecalculatePeriods() {
    m_dPeriods = 0.0;
    m_bUnequal = false;
    if (!m_pTrieda) {
        for (CObject* p : m_lstHodina) m_dPeriods += GetHodinaPeriods(static_cast<const CHodina*>(p));
        return;
    }

    // Per division the largest group load counts; groups of one division should agree.
    double dMax = -1.0;
    int nDelenie = -1;
    bool bFirst = true;
    for (CObject* q : m_pTrieda->m_lstSkupiny) {
        const auto* pSkupina = DynamicDowncast<CSkupina>(q);
        if (!pSkupina || pSkupina->m_bAutomatic) continue;
        // A change of division closes the running one, so groups of a division must be adjacent in
        // the class's list. Take loads 2 and 3 in division 1, then 1 and 1 in division 2: the
        // total is 3 + 1 = 4, and the 2 against 3 sets m_bUnequal.
        if (bFirst || pSkupina->m_nDelenie != nDelenie) {
            if (dMax > 0.0) m_dPeriods += dMax;
            dMax = -1.0;
            nDelenie = pSkupina->m_nDelenie;
            bFirst = false;
        }
        double dSum = 0.0;
        for (CObject* p : m_lstHodina) {
            const auto* pHodina = static_cast<const CHodina*>(p);
            if (!pHodina->m_lstSkupiny.Contains(pSkupina)) continue;
            dSum += GetHodinaPeriods(pHodina);
            if (!pSkupina->m_bEntireClass && m_lstSkupinaNames.Find(pSkupina->GetName()) < 0)
                m_lstSkupinaNames.Add(pSkupina->GetName());
        }
        // The start value -1 exempts the first group of a division from the comparison. A group
        // without lessons counts as 0, so loads of 0 and 2 are unequal.
        if (dMax >= 0.0 && std::fabs(dSum - dMax) > kLoadTolerance) m_bUnequal = true;
        dMax = std::max(dMax, dSum);
    }
    // The last division has no successor to close it in the loop, so its maximum is added here.
    if (dMax > 0.0) m_dPeriods += dMax;

    if (!m_bSeminar) return;

    // Seminar lessons: the busiest student of the class, or seminar group, sets the load.
    const auto seminarGroupLoad = [this](const CPredmet* pPredmet, int nGroup) {
        double dSum = 0.0;
        for (CObject* p : m_lstHodina) {
            const auto* pHodina = static_cast<const CHodina*>(p);
            if (pHodina->m_pPredmet == pPredmet && pHodina->m_nSeminarGroup == nGroup &&
                pHodina->m_lstSeminarTriedy.Contains(m_pTrieda))
                dSum += GetHodinaPeriods(pHodina);
        }
        return dSum;
    };
    double dSeminarMax = -1.0;
    // Students and seminar groups feed the same running maximum. The first score has nothing to be
    // compared with, and a later one that differs from the maximum so far marks the load as
    // unequal.
    const auto score = [this, &dSeminarMax](double dScore) {
        if (dSeminarMax >= 0.0 && std::fabs(dScore - dSeminarMax) > kLoadTolerance) m_bUnequal = true;
        dSeminarMax = std::max(dSeminarMax, dScore);
    };
    // If the descriptor has no year of its own, the year of the context class supplies the
    // students.
    const CRok* pRok = m_pRok ? m_pRok : m_pTrieda->m_pRok;
    if (pRok) {
        for (const CZiak* pZiak : pRok->m_lstZiaci) {
            if (pZiak->m_pTrieda != m_pTrieda) continue;
            double dScore = 0.0;
            for (CObject* r : pZiak->m_lstZiakPredmety) {
                const auto* pRequest = DynamicDowncast<CZiakPredmet>(r);
                if (!pRequest || IsInactiveRequest(pRequest->m_nImportance)) continue;
                if (!pRequest->m_pPredmet || !m_lstPredmet.Contains(pRequest->m_pPredmet)) continue;
                double dBest = 0.0;
                const int nGroups = MaxSeminarGroupOf(pRequest->m_pPredmet);
                // Groups of one subject are alternatives, so the heaviest counts, while subjects
                // add up. Groups with 2 and 3 periods in one subject and a single group with 1 in
                // another score 3 + 1 = 4.
                for (int g = 1; g <= nGroups; ++g) dBest = std::max(dBest, seminarGroupLoad(pRequest->m_pPredmet, g));
                dScore += dBest;
            }
            // A student with no matching active request scores 0, which marks the load as unequal
            // once a classmate scores more.
            score(dScore);
        }
    }
    // With a context subject its groups are scored directly as well, so a load appears even if no
    // student of the class has requested it. A group number with no matching lesson here scores 0.
    if (m_pPredmet) {
        const int nGroups = MaxSeminarGroupOf(m_pPredmet);
        for (int g = 1; g <= nGroups; ++g) score(seminarGroupLoad(m_pPredmet, g));
    }
    if (dSeminarMax > 0.0) m_dPeriods += dSeminarMax;
}

// Multiplies the card count by the week and term shares, the selected days, the periods per card
// and the optional weight. Three cards of two periods with a week share of 0.5 and all other
// factors 1 give 3 * 0.5 * 2 = 3. A missing definition counts as factor 1.
double CMHodina::GetHodinaPeriods(const CHodina* pHodina) const {
    if (!pHodina) return 0.0;
    double dCount = pHodina->m_nCount;
    // With cards as the source, the lesson's own count is replaced by the number of its cards that
    // are both placed and in this descriptor; unplaced cards add nothing.
    if (m_nFocus == ObjectTypeCard) {
        int nPlaced = 0;
        for (CObject* p : pHodina->m_lstKarty)
            if (static_cast<const CKarta*>(p)->IsPlaced() && m_lstKarta.Contains(p)) ++nPlaced;
        dCount = nPlaced;
    }
    const double dWeeks = pHodina->m_pTyzdenDef ? pHodina->m_pTyzdenDef->GetShare(m_nTyzdenMask) : 1.0;
    const double dTerms = pHodina->m_pTermDef ? pHodina->m_pTermDef->GetShare(m_nTermMask) : 1.0;
    const double dDays = pHodina->m_pDenDef ? pHodina->m_pDenDef->CountSelected() : 1.0;
    // The weight is a percentage: 50 halves the result. It applies only when m_bContractWeight is
    // set and the lesson has a subject.
    const double dWeight =
        m_bContractWeight && pHodina->m_pPredmet ? pHodina->m_pPredmet->m_nContractWeight / 100.0 : 1.0;
    return dCount * dWeeks * dTerms * dDays * pHodina->GetPeriodsPerCard() * dWeight;
}

// --- queries ---------------------------------------------------------------------------------------

bool CMHodina::IsEmpty() const {
    switch (m_nFocus) {
    case ObjectTypeLesson: return m_lstHodina.IsEmpty();
    case ObjectTypeCard: return m_lstKarta.IsEmpty();
    case ObjectTypeSupervisionDuty: return m_lstDozor.IsEmpty();
    default:
        return m_lstHodina.IsEmpty() && m_lstKarta.IsEmpty() && m_lstDozor.IsEmpty() && m_lstUcitel.IsEmpty() &&
               m_lstTrieda.IsEmpty() && m_lstUcebna.IsEmpty() && m_lstPredmet.IsEmpty() && m_lstZiak.IsEmpty();
    }
}

// Order matters in these lists, and neither side is validated here, so both descriptors need
// current derived data for a meaningful result.
bool CMHodina::Equals(const CMHodina& other) const {
    return m_bDozor == other.m_bDozor && m_lstHodina.IsEqualOrdered(other.m_lstHodina) &&
           m_lstDozor.IsEqualOrdered(other.m_lstDozor) && m_lstPredmet.IsEqualOrdered(other.m_lstPredmet) &&
           m_lstUcitel.IsEqualOrdered(other.m_lstUcitel) && m_lstTrieda.IsEqualOrdered(other.m_lstTrieda) &&
           m_lstUcebna.IsEqualOrdered(other.m_lstUcebna) && m_bSeminar == other.m_bSeminar &&
           m_lstKarta.IsEqualOrdered(other.m_lstKarta) && m_nTermsUsed == other.m_nTermsUsed &&
           m_nTyzdneUsed == other.m_nTyzdneUsed;
}

CPredmet* CMHodina::GetSinglePredmet() const {
    return m_lstPredmet.GetCount() == 1 ? DynamicDowncast<CPredmet>(m_lstPredmet.GetAt(0)) : nullptr;
}

// The fallback through the card helps while the lists are not yet derived, when a single card is
// known but m_lstHodina is still empty.
CHodina* CMHodina::GetSingleHodina() const {
    if (m_lstHodina.GetCount() == 1) return static_cast<CHodina*>(m_lstHodina.GetAt(0));
    if (m_lstKarta.GetCount() == 1) return static_cast<CKarta*>(m_lstKarta.GetAt(0))->m_pHodina;
    return nullptr;
}

CKarta* CMHodina::GetSingleKarta() const {
    if (m_lstKarta.GetCount() == 1) return static_cast<CKarta*>(m_lstKarta.GetAt(0));
    // A lesson can stand for its card only if it has exactly one; with several the choice would be
    // arbitrary, so null is returned.
    if (m_lstHodina.GetCount() == 1) {
        const auto* pHodina = static_cast<const CHodina*>(m_lstHodina.GetAt(0));
        if (pHodina->m_lstKarty.GetCount() == 1) return DynamicDowncast<CKarta>(pHodina->m_lstKarty.GetHead());
    }
    return nullptr;
}

// pMixed tells the two kinds of null apart. Lessons without teachers give null and false;
// differing teachers, or a teacher on some lessons and none on others, give null and true. Being
// const, the method cannot validate, so with cards as the source the lists must already be
// derived.
CUcitel* CMHodina::GetCommonUcitel(bool* pMixed) const {
    if (pMixed) *pMixed = false;
    CObject* pCommon = nullptr;
    bool bWithout = false;
    for (CObject* p : m_lstHodina) {
        const CXList& ucitelia = static_cast<const CHodina*>(p)->m_lstUcitelia;
        if (ucitelia.IsEmpty()) {
            bWithout = true;
            continue;
        }
        // Two teachers on a single lesson already count as mixed, even when no other lesson
        // disagrees.
        if (ucitelia.GetCount() >= 2 || (pCommon && ucitelia.GetHead() != pCommon)) {
            if (pMixed) *pMixed = true;
            return nullptr;
        }
        pCommon = ucitelia.GetHead();
    }
    if (bWithout) {
        if (pMixed) *pMixed = pCommon != nullptr;
        return nullptr;
    }
    return DynamicDowncast<CUcitel>(pCommon);
}

// With bAll the first item that is not fixed decides the answer, otherwise the first fixed one
// does. If nothing could be judged the result is false in both modes. A context student switches
// the test from cards to that student's requests.
bool CMHodina::IsFixed(bool bAll) const {
    bool bAny = false;
    const auto verdict = [&](bool bFixed) -> int {  // 1 true, 0 false, -1 go on
        bAny = true;
        if (!bAll && bFixed) return 1;
        if (bAll && !bFixed) return 0;
        return -1;
    };
    if (m_pZiak) {
        for (CObject* p : m_lstHodina) {
            const CZiakPredmet* pRequest = m_pZiak->FindZiakPredmetForHodina(static_cast<const CHodina*>(p));
            // Lessons the student has no request for are skipped and do not influence the verdict.
            if (!pRequest) continue;
            bool bFixed = false;
            if (const CZiak* pZiak = pRequest->m_pZiak)
                for (CObject* q : pZiak->m_lstHodiny) {
                    const auto* pAttended = DynamicDowncast<CHodina>(q);
                    if (pAttended && pAttended->m_pPredmet == pRequest->m_pPredmet) bFixed = true;
                }
            if (const int n = verdict(bFixed); n >= 0) return n == 1;
        }
    } else {
        for (CObject* p : m_lstKarta) {
            const auto* pKarta = static_cast<const CKarta*>(p);
            if (const int n = verdict(pKarta->IsPlaced() && pKarta->IsLocked()); n >= 0) return n == 1;
        }
    }
    return bAll && bAny;
}

int CMHodina::CountZiakPredmet() const {
    if (!m_pTrieda) return 0;
    const CFastObList* pAll = m_pRok ? &m_pRok->m_lstZiakPredmety : nullptr;
    int nCount = 0;
    const auto count = [&](CObject* p) {
        const auto* pRequest = DynamicDowncast<CZiakPredmet>(p);
        if (pRequest && pRequest->m_pZiak && pRequest->m_pZiak->m_pTrieda == m_pTrieda &&
            !IsInactiveRequest(pRequest->m_nImportance))
            ++nCount;
    };
    // The subject's own request list is preferred to the whole year's, which is used when no
    // subject is set. With neither a subject nor a year the count is 0.
    if (m_pPredmet) {
        for (CObject* p : m_pPredmet->m_lstZiakPredmety) count(p);
    } else if (pAll) {
        for (CObject* p : *pAll) count(p);
    }
    return nCount;
}

// Length and card count are left out of the comparison, which lets GetLengthCounts split alike
// lessons by length. An empty descriptor is not alike.
bool CMHodina::AreHodinaAlike() const {
    if (m_lstHodina.IsEmpty()) return false;
    const auto* pFirst = static_cast<const CHodina*>(m_lstHodina.GetAt(0));
    for (int i = 1; i < m_lstHodina.GetCount(); ++i) {
        const auto* pHodina = static_cast<const CHodina*>(m_lstHodina.GetAt(i));
        const auto* pPrev = static_cast<const CHodina*>(m_lstHodina.GetAt(i - 1));
        // Rooms are compared with the previous lesson, the rest with the first. Neighbours
        // suffice, because equality under EqualUcebnaSlots carries along the chain.
        if (pHodina->m_pPredmet != pFirst->m_pPredmet || !SameOrder(pHodina->m_lstSkupiny, pFirst->m_lstSkupiny) ||
            !SameOrder(pHodina->m_lstSeminarTriedy, pFirst->m_lstSeminarTriedy) ||
            !SameOrder(pHodina->m_lstUcitelia, pFirst->m_lstUcitelia) || !EqualUcebnaSlots(*pHodina, *pPrev))
            return false;
    }
    return true;
}

bool CMHodina::GetLengthCounts(int anCounts[kLengthCount]) const {
    // Cleared before the test, so the caller gets zeros, not leftovers, when the result is false.
    std::fill(anCounts, anCounts + kLengthCount, 0);
    if (!AreHodinaAlike()) return false;
    for (CObject* p : m_lstHodina) {
        const auto* pHodina = static_cast<const CHodina*>(p);
        // The length itself is the index, and lengths outside the array are skipped. Two lessons
        // of length 2 with counts 3 and 1 make anCounts[2] equal to 4.
        if (pHodina->m_nLength >= 0 && pHodina->m_nLength < kLengthCount) anCounts[pHodina->m_nLength] += pHodina->m_nCount;
    }
    return true;
}

// --- groups and seminar groups --------------------------------------------------------------------

int CMHodina::GetGroupCount() {
    Validate(kValidLists);
    if (!m_pTrieda) return 0;
    if (m_bSeminar && m_pPredmet) return GetSeminarGroup();
    if (m_nDelenie < 0) return -1;
    return m_pTrieda->CountSkupinaInDelenie(m_nDelenie);
}

// Returns the highest seminar group number, which GetGroupCount uses as a count. Lessons numbered
// 1 and 3 give 3, so group 2 exists but is uncovered. One lesson that does not list the context
// class makes the whole result -1.
int CMHodina::GetSeminarGroup() {
    Validate(kValidLists);
    if (!m_bSeminar || !m_pPredmet || m_lstHodina.IsEmpty()) return -1;
    int nMax = -1;
    for (CObject* p : m_lstHodina) {
        const auto* pHodina = static_cast<const CHodina*>(p);
        if (!m_pTrieda || !pHodina->m_lstSeminarTriedy.Contains(m_pTrieda)) return -1;
        nMax = std::max(nMax, pHodina->m_nSeminarGroup);
    }
    return nMax;
}

CSkupina* CMHodina::GetDivisionGroup(int n) {
    Validate(kValidLists);
    if (!m_pTrieda || n < 0) return nullptr;
    int nIndex = 0;
    for (CObject* p : m_pTrieda->m_lstSkupiny) {
        auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (!pSkupina || pSkupina->m_nDelenie != m_nDelenie) continue;
        // The index advances on groups of the matching division alone. With groups in divisions 1,
        // 2, 2 and m_nDelenie 2, n = 1 finds the third group.
        if (nIndex++ == n) return pSkupina;
    }
    return nullptr;
}

bool CMHodina::IsGroupUncovered(int n) {
    Validate(kValidLists);
    if (m_bSeminar && m_pPredmet) {
        for (CObject* p : m_lstHodina)
            if (static_cast<const CHodina*>(p)->m_nSeminarGroup == n + 1) return false;
        return true;
    }
    const CSkupina* pSkupina = GetDivisionGroup(n);
    // An index with no group behind it is reported as uncovered.
    if (!pSkupina) return true;
    for (CObject* p : m_lstHodina)
        if (static_cast<const CHodina*>(p)->m_lstSkupiny.Contains(pSkupina)) return false;
    return true;
}

std::uint64_t CMHodina::GetCoveredGroupsMask() {
    const int nCount = GetGroupCount();
    // With no groups to tell apart all bits are set, so a caller testing a bit sees it as covered.
    if (!m_pTrieda || nCount <= 0) return ~std::uint64_t{0};
    std::uint64_t nMask = 0;
    // The limit of 64 matches the width of the mask, as a larger shift would be undefined. Three
    // groups of which the second is uncovered give binary 101, that is 5.
    for (int n = 0; n < std::min(nCount, 64); ++n)
        if (!IsGroupUncovered(n)) nMask |= std::uint64_t{1} << n;
    return nMask;
}

void CMHodina::FillForGroup(int n, CMHodina& target) {
    Validate(kValidLists);
    // Must precede the Clear below, which would otherwise wipe the lessons about to be
    // distributed.
    if (&target == this) return;
    target.Clear(true);
    target.SetContextObject(m_pTrieda);
    target.SetContextObject(m_pPredmet);
    if (!target.m_pRok) target.m_pRok = m_pRok;
    if (m_bSeminar && m_pPredmet) {
        // This number lasts only if no lesson matches: the focus then stays at -1 and Recalculate
        // does nothing. Otherwise RecalculateLists derives it again from the added lessons.
        target.m_nSeminarGroup = n + 1;
        for (CObject* p : m_lstHodina)
            if (static_cast<const CHodina*>(p)->m_nSeminarGroup == n + 1) target.AddHodina(static_cast<CHodina*>(p));
    } else {
        const CSkupina* pSkupina = GetDivisionGroup(n);
        if (pSkupina)
            for (CObject* p : m_lstHodina)
                if (static_cast<const CHodina*>(p)->m_lstSkupiny.Contains(pSkupina))
                    target.AddHodina(static_cast<CHodina*>(p));
    }
    target.Validate(kValidLists | kValidPeriods);
}

void CMHodina::MakeGroupDescriptors(CFastObList& out) {
    if (!m_pTrieda) return;
    const int nCount = GetGroupCount();
    // Counts of 0 and -1 both end the loop before the first pass, leaving out unchanged.
    for (int n = 0; n < nCount; ++n) {
        auto* pTarget = new CMHodina;
        FillForGroup(n, *pTarget);
        // No pointer to the new descriptor is kept here, so its lifetime is in the hands of
        // whoever holds the list.
        out.Add(pTarget);
    }
}

// --- free helpers ------------------------------------------------------------------------------------

bool EqualUcebnaSlots(const CHodina& a, const CHodina& b) {
    const auto allowsRoom = [](const CHodina& h) { return h.GetSlotCount() > 0 && !h.GetSlotList(0).IsEmpty(); };
    // An empty first slot list means no rooms are allowed. Two such lessons are equal whatever
    // their slot counts, for example 0 and 2.
    if (!allowsRoom(a) && !allowsRoom(b)) return true;
    if (a.GetSlotCount() != b.GetSlotCount()) return false;
    const int nSlots = std::clamp(a.GetSlotCount(), 0, CHodina::kMaxSlots);
    for (int k = 0; k < nSlots; ++k)
        if (!SameOrder(a.GetSlotList(k), b.GetSlotList(k))) return false;
    return true;
}

void GetDelenieSkupinaNames(const CTrieda* pTrieda, CStringVector& names, int nDelenie) {
    // Emptied before the null test, so a null class gives an empty list and no names remain from
    // an earlier call.
    names.RemoveAll();
    if (!pTrieda) return;
    for (CObject* p : pTrieda->m_lstSkupiny) {
        const auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (pSkupina && pSkupina->m_nDelenie == nDelenie) names.Add(pSkupina->GetName());
    }
}

int FindDelenieBySkupinaNames(const CTrieda* pTrieda, const CStringVector& names) {
    if (!pTrieda) return -1;
    CStringVector found;
    // Divisions must be numbered from 1 without gaps, since the first number without groups ends
    // the search. With divisions 1 and 3, the third would not be reached.
    for (int nDelenie = 1;; ++nDelenie) {
        GetDelenieSkupinaNames(pTrieda, found, nDelenie);
        if (found.IsEmpty()) return -1;
        // The names must match in number and order. An empty request ends in -1, because a
        // division that gets this far has at least one name.
        if (found.GetCount() != names.GetCount()) continue;
        bool bSame = true;
        for (int i = 0; i < names.GetCount() && bSame; ++i) bSame = found[i] == names[i];
        if (bSame) return nDelenie;
    }
}

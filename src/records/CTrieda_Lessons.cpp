// CTrieda: the class's lessons and cards, its students' course requests, its list columns,
// the copy of a lesson from another class and the advisor check on divisions.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CObdobie.h"
#include "model/CProperty.h"
#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CGrade.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/CourseRows.h"

namespace {
/// Custom field that holds the class's study level.
const char* const kTriedaStudyLevelField = "Stupeň vzdelania";

/// View hint of a change of the year's structure (the document's views redraw).
constexpr int kTriedaHintStructure = 26;

/// The highest seminar group of the subject's seminar lessons; 0 without any.
int TriedaMaxSeminarGroupOf(const CPredmet* pPredmet) {
    // Starting at 0 means that negative group numbers never lower the result. CopyHodinaFromTrieda
    // adds 1 to it to number the copy.
    int nMax = 0;
    if (!pPredmet) return nMax;
    for (CObject* p : pPredmet->m_lstHodiny) {
        const auto* pHodina = DynamicDowncast<CHodina>(p);
        if (pHodina && pHodina->IsSeminar()) nMax = std::max(nMax, pHodina->m_nSeminarGroup);
    }
    return nMax;
}

}  // namespace

// --- lessons --------------------------------------------------------------------------------

void CTrieda::CollectLessons(CFastObList& list, bool bWithSeminar) const {
    // One lesson can be held by several groups of the class, hence AddUnique. Lessons reached
    // through groups come first, in group order.
    for (CObject* p : m_lstSkupiny) {
        const auto* pSkupina = static_cast<const CSkupina*>(p);
        for (CObject* pHodina : pSkupina->m_lstHodiny) list.AddUnique(pHodina);
    }
    if (!bWithSeminar || !m_pRok) return;
    // These lessons name the class directly instead of one of its groups, so the walk over the
    // groups above cannot find them.
    for (CHodina* pHodina : m_pRok->m_lstHodiny)
        if (pHodina->m_lstSeminarTriedy.Contains(this)) list.AddUnique(pHodina);
}

// Either of the two lowest flag bits asks for the seminar lessons as well.
void CTrieda::AppendLessons(CFastObList& out, int nFlags) const { CollectLessons(out, (nFlags & 3) != 0); }

// Works from the lesson's side: the class takes part if one of the lesson's groups belongs to it.
// The list of seminar classes counts only when the flag with value 2 is set. An object that is not
// a lesson gives false.
bool CTrieda::IsInLesson(const CObject* pLesson, int nFlags) const {
    const auto* pHodina = DynamicDowncast<CHodina>(pLesson);
    if (!pHodina) return false;
    if ((nFlags & 2) && pHodina->m_lstSeminarTriedy.Contains(this)) return true;
    for (CObject* p : pHodina->m_lstSkupiny) {
        const auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (pSkupina && pSkupina->m_pTrieda == this) return true;
    }
    return false;
}

void CTrieda::GetCards(CFastObList& out, int nFlags) const {
    // With either low bit set the base class gathers the cards. Without them the class's own card
    // list is enough, and only placed cards are taken from it.
    if (nFlags & 3) {
        CRokObject::GetCards(out, nFlags);
        return;
    }
    for (CObject* p : m_lstKarty) {
        const auto* pKarta = static_cast<const CKarta*>(p);
        if (pKarta->IsPlaced()) out.AddUnique(p);
    }
}

// Without a list this just counts. With one, each lesson is inserted so that the seminar group
// numbers rise: with 1 and 3 in the list, 2 goes to position 1. A list that already has entries
// must hold lessons in that order. Among equal numbers the lesson met later comes first.
int CTrieda::CollectSeminarHodina(CFastObList* pList) const {
    if (!m_pRok) return 0;
    int nCount = 0;
    for (CHodina* pHodina : m_pRok->m_lstHodiny) {
        if (!pHodina->m_lstSeminarTriedy.Contains(this)) continue;
        ++nCount;
        if (!pList) continue;
        int nAt = pList->GetCount();
        for (int i = 0; i < pList->GetCount(); ++i)
            if (static_cast<const CHodina*>(pList->GetAt(i))->m_nSeminarGroup >= pHodina->m_nSeminarGroup) {
                nAt = i;
                break;
            }
        pList->InsertAt(nAt, pHodina);
    }
    return nCount;
}

// Gathers the class's lessons, seminars included, in a temporary CMHodina and lets that produce
// the text. Setting this class as the context needs the const_cast.
std::string CTrieda::GetPeriodsPerWeekText() const {
    CFastObList lessons;
    CollectLessons(lessons, true);
    CMHodina hodina;
    hodina.SetContextObject(const_cast<CTrieda*>(this));
    for (CObject* p : lessons) hodina.AddHodina(static_cast<CHodina*>(p));
    return hodina.GetText(7, 0);
}

// Returns -1.0 when there is no single answer: without a year, in a year with more than one term,
// or when the gathered lessons come out as unequal. CheckPeriodsPerTyzden relies on that value to
// stop.
double CTrieda::GetPeriodsPerWeekInTyzden(int nWeek) const {
    if (!m_pRok || m_pRok->GetTermCount() > 1) return -1.0;
    CFastObList lessons;
    CollectLessons(lessons, true);
    CMHodina hodina;
    hodina.SetContextObject(m_pRok->FindTyzdenByIndex(nWeek));
    hodina.SetContextObject(const_cast<CTrieda*>(this));
    for (CObject* p : lessons) {
        auto* pHodina = static_cast<CHodina*>(p);
        const CTyzden* pDef = pHodina->m_pTyzdenDef;
        // A lesson set for "any one" week or "one of" several sets is not tied to the week asked
        // for, so it is left out of the sum.
        if (pDef && (pDef->m_nTyp == ObdobieAnyOne || pDef->m_nTyp == ObdobieOneOfSets)) continue;
        hodina.AddHodina(pHodina);
    }
    // Must stay between the last AddHodina and the reading of the flag and the total below, which
    // depend on the full set of lessons.
    hodina.Validate(CMHodina::kValidPeriods);
    return hodina.m_bUnequal ? -1.0 : hodina.m_dPeriods;
}

// Adds one new CMHodina per subject to the list, in the order in which the subjects first appear
// among the lessons. Lessons without a subject are left out. No pointer to the new objects is kept
// here, so whoever passes the list has to delete them.
void CTrieda::MakeMHodinaPerPredmet(CFastObList& list) const {
    CFastObList lessons;
    CollectLessons(lessons, true);
    CFastObList predmety;
    for (CObject* p : lessons)
        if (CPredmet* pPredmet = static_cast<CHodina*>(p)->m_pPredmet) predmety.AddUnique(pPredmet);
    for (CObject* pPredmet : predmety) {
        auto* pHodina = new CMHodina;
        pHodina->SetContextObject(const_cast<CTrieda*>(this));
        pHodina->SetContextObject(pPredmet);
        for (CObject* p : lessons)
            if (static_cast<CHodina*>(p)->m_pPredmet == pPredmet) pHodina->AddHodina(static_cast<CHodina*>(p));
        pHodina->Validate(CMHodina::kValidLists | CMHodina::kValidPeriods);
        list.Add(pHodina);
    }
}

// The first lesson of the subject decides; the teachers of further lessons in it are not added.
std::string CTrieda::GetUcitelTextForPredmet(const CPredmet* pPredmet) const {
    CFastObList lessons;
    CollectLessons(lessons, true);
    for (CObject* p : lessons) {
        const auto* pHodina = static_cast<const CHodina*>(p);
        if (pHodina->m_pPredmet == pPredmet) return pHodina->GetUcitelText();
    }
    return {};
}

// Builds a short summary of how the class's requests for a subject are split. With 25 students
// asking, a row with hint "A", teacher "Nov" and 13 students, and a row with teacher "Kov" and 12,
// the text is "25 A[Nov]:13 Kov:12 ". With nobody asking, the leading number is left out.
std::string CTrieda::GetSeminarSplitText(CPredmet* pPredmet) const {
    if (!pPredmet) return {};
    CFastObList members;
    CollectEntireZiak(&members, false);
    CXList asking;
    for (CObject* p : members) {
        const auto* pZiak = static_cast<const CZiak*>(p);
        for (CObject* q : pZiak->m_lstZiakPredmety) {
            const auto* pRequest = static_cast<const CZiakPredmet*>(q);
            // Requests with importance 6 do not count as asking. The break below counts a student
            // once even with several requests for the subject.
            if (pRequest->m_pPredmet != pPredmet || pRequest->m_nImportance == 6) continue;
            asking.AddTail(p);
            break;
        }
    }
    std::vector<CourseRow> rows;
    FillZiakPredmetRows(pPredmet, asking, rows, true);
    std::string text = asking.GetCount() > 0 ? std::to_string(asking.GetCount()) : std::string();
    text += ' ';
    for (const CourseRow& row : rows) {
        const std::string count = std::to_string(row.m_lstZiaci.GetCount());
        if (!row.m_strNameHint.empty()) {
            text += row.m_strNameHint;
            if (row.m_pUcitel) text += "[" + row.m_pUcitel->GetShortName() + "]";
            text += ":" + count + " ";
        } else if (row.m_pUcitel) {
            // A row with neither a hint nor a teacher has nothing to be named by and is not shown.
            text += row.m_pUcitel->GetShortName() + ":" + count + " ";
        }
    }
    CFastObList lessons;
    CollectLessons(lessons, true);
    // One mark is put in front for each lesson that the class already has in the subject, so two
    // lessons give "* * ".
    for (CObject* p : lessons)
        if (static_cast<const CHodina*>(p)->m_pPredmet == pPredmet) text.insert(0, "* ");
    return text;
}

// These two columns depend on a subject as well as the class, so they are answered here and not in
// GetColumnText. A context that is not a subject reaches them as null.
std::string CTrieda::GetColumnTextFor(int nColumn, const CRokObject* pContext) const {
    auto* pPredmet = const_cast<CPredmet*>(DynamicDowncast<CPredmet>(pContext));
    if (nColumn == 22010) return GetUcitelTextForPredmet(pPredmet);
    if (nColumn == 22011) return GetSeminarSplitText(pPredmet);
    return GetColumnText(nColumn);
}

// --- copying a lesson from another class --------------------------------------------------------

bool CTrieda::CopyHodinaFromTrieda(CHodina* pHodina, CTrieda* pOther) {
    if (!pHodina || !pOther || !m_pRok) return false;

    // The division of the source class the lesson uses, and the same division here.
    int nSourceDelenie = -1;
    for (CObject* p : pHodina->m_lstSkupiny) {
        const auto* pSkupina = DynamicDowncast<CSkupina>(p);
        // Automatic groups say nothing about a division and are passed over. If none is left,
        // nSourceDelenie stays -1 and the copy can use the class only through the list of seminar
        // classes.
        if (pSkupina && pSkupina->m_pTrieda == pOther && !pSkupina->m_bAutomatic) nSourceDelenie = pSkupina->m_nDelenie;
    }
    int nDelenie = -1;
    if (nSourceDelenie >= 0) {
        CFastObList sourceGroups;
        pOther->CollectSkupinaOfDelenie(nSourceDelenie, sourceGroups);
        // A division with the same group names is used again before a new one is made. If the
        // source uses Boys and Girls and this class has both in one division, no group is added. A
        // source division of a single group that has no match here ends the copy, because
        // AddDelenieCopy needs two.
        nDelenie = FindDelenieBySkupinaNames(sourceGroups);
        if (nDelenie == -1) nDelenie = AddDelenieCopy(sourceGroups);
        if (nDelenie == -1) return false;
    }

    // Held by a smart pointer until all checks have passed, so each early return below also
    // disposes of the half-built lesson.
    auto pCopy = std::make_unique<CHodina>();
    pCopy->AttachToRok(m_pRok);

    for (CObject* p : pHodina->m_lstSeminarTriedy) {
        CObject* pTrieda = p == pOther ? this : p;
        // With a division in use the class takes part through its groups, so it is not entered as
        // a seminar class as well.
        if (nDelenie >= 0 && pTrieda == this) continue;
        pCopy->m_lstSeminarTriedy.AddTail(pTrieda);
    }
    // The loop above has turned the source class into this one. If the lesson listed both, the
    // source class has to be put back. From a list of this class and the source, the copy first
    // gets this class twice and then the source; DropRepeatedSeminarTrieda is called for the
    // repeat once the lesson is added.
    if (pHodina->m_lstSeminarTriedy.Contains(this) && pHodina->m_lstSeminarTriedy.Contains(pOther))
        pCopy->m_lstSeminarTriedy.AddTail(pOther);

    for (CObject* p : pHodina->m_lstSkupiny) {
        auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (!pSkupina) continue;
        // A lesson that already includes a group of this class cannot be copied to it.
        if (pSkupina->m_pTrieda == this && pOther != this) return false;
        if (pSkupina->m_bAutomatic) continue;
        if (pSkupina->m_pTrieda == pOther) {
            if (nDelenie == -1) return false;
            CSkupina* pOwn = FindSkupinaInDelenie(nDelenie, pSkupina->m_strNazov, true);
            // Each source group needs its own counterpart with exactly the same name; two that
            // lead to the same group here end the copy.
            if (!pOwn || pCopy->m_lstSkupiny.Contains(pOwn)) return false;
            pCopy->m_lstSkupiny.AddTail(pOwn);
        } else {
            // Groups of other classes are shared with the source lesson, not copied.
            pCopy->m_lstSkupiny.AddTail(pSkupina);
        }
    }

    pCopy->m_lstUcitelia.AddTail(pHodina->m_lstUcitelia);
    pCopy->m_pPredmet = pHodina->m_pPredmet;
    pCopy->m_nLength = pHodina->m_nLength;
    pCopy->m_nCount = pHodina->m_nCount;
    pCopy->m_nSlotCount = pHodina->m_nSlotCount;
    pCopy->m_nDistribution = pHodina->m_nDistribution;
    pCopy->m_nSeminar = pHodina->m_nSeminar;
    for (int k = 0; k < CHodina::kMaxSlots; ++k) {
        // The slot list is emptied before it is filled, so it ends up with just the source's
        // entries.
        pCopy->GetSlotList(k).RemoveAll();
        pCopy->GetSlotList(k).AddTail(pHodina->GetSlotList(k));
    }
    pCopy->m_nWeekCycle = pHodina->m_nWeekCycle;
    pCopy->m_aCycleWeeks = pHodina->m_aCycleWeeks;
    pCopy->m_pTermDef = pHodina->m_pTermDef;
    pCopy->m_pDenDef = pHodina->m_pDenDef;
    pCopy->m_pTyzdenDef = pHodina->m_pTyzdenDef;
    if (pHodina->m_nSeminar > 0)
        pCopy->m_nSeminarGroup = pCopy->m_pPredmet ? TriedaMaxSeminarGroupOf(pCopy->m_pPredmet) + 1 : -1;
    // Last point at which the copy can be refused. A subject is required and the length must lie
    // between 0 and 29.
    if (!pCopy->m_pPredmet || pCopy->m_nLength < 0 || pCopy->m_nLength > 29) return false;

    // From here on the lesson is handed to the year and there is no way back. It is added before
    // its cards are created, and the student groups are rebuilt once the class list is final.
    CHodina* pAdded = pCopy.release();
    pAdded->RebuildSlotUcebna();
    m_pRok->AddHodina(pAdded);
    m_pRok->CreateMissingKarta(pAdded);
    pAdded->DropRepeatedSeminarTrieda();
    m_pRok->RebuildStudentGroups();
    // A year can exist without a document; then there are no views to tell.
    if (m_pRok->m_pDocument) {
        m_pRok->m_pDocument->OnStructureChanged(RokTableGroups);
        m_pRok->m_pDocument->UpdateAllViews(kTriedaHintStructure);
    }
    return true;
}

// --- advisor check on divisions -------------------------------------------------------------------

bool CTrieda::CheckDelenieHodinaCounts(std::string& text) const {
    // Starts at 1, as division 0 is the entire class and has no parallel groups to compare.
    for (int d = 1; d < m_nDeleniaCount; ++d) {
        CFastObList list;
        CollectSkupinaOfDelenie(d, list);
        std::vector<const CSkupina*> groups;
        for (CObject* p : list) groups.push_back(static_cast<const CSkupina*>(p));
        std::stable_sort(groups.begin(), groups.end(),
                         [](const CSkupina* a, const CSkupina* b) { return a->m_nIndex < b->m_nIndex; });
        // The group with index 0 is the measure for the others, so a division without one is
        // skipped.
        if (groups.empty() || groups.front()->m_nIndex != 0) continue;
        const CSkupina* pFirst = groups.front();
        const std::string first = pFirst->GetPeriodsPerWeekText();
        bool bDiffers = false;
        for (const CSkupina* pSkupina : groups) {
            if (pSkupina == pFirst || pSkupina->m_bAutomatic) continue;
            // The periods are compared as text, exactly as they appear in the message. Automatic
            // groups are not compared, but they do show up in the list below.
            if (pSkupina->GetPeriodsPerWeekText() != first) {
                bDiffers = true;
                break;
            }
        }
        if (!bDiffers) continue;
        // Replaces the caller's text, whereas the checks further down append to it. Only the first
        // division that differs is reported.
        text = TranslateText("#1801");
        ReplaceAllText(text, "%1", GetName());
        for (const CSkupina* pSkupina : groups) {
            text += "  " + pSkupina->GetName() + " (" + pSkupina->GetPeriodsPerWeekText() + ")";
        }
        return false;
    }
    return true;
}

namespace {

/// Appends a finding on a line of its own.
void TriedaCheckAppend(std::string& text, const std::string& message) {
    if (!text.empty()) text += "\r\n";
    text += message;
}

/// The first day entry of the year that stands for "any one day".
const CDen* TriedaCheckAnyDayEntry(const CRok* pRok) {
    if (!pRok) return nullptr;
    for (const CDen* pDen : pRok->m_lstDni)
        if (pDen && pDen->m_nTyp == ObdobieAnyOne) return pDen;
    return nullptr;
}

/// Walks the class's whole-class lessons on "any day", subject by subject: for each such
/// lesson L (first of its subject in the walk) calls fn(L, the other whole-class lessons of
/// L's subject on that day entry). Every lesson of that subject is used up by L.
template <typename Fn>
void TriedaCheckWalkSubjects(const CTrieda& trieda, Fn fn) {
    CFastObList list;
    trieda.CollectLessons(list, true);
    std::vector<CHodina*> left;
    for (CObject* p : list) left.push_back(static_cast<CHodina*>(p));
    const CDen* pAnyDay = TriedaCheckAnyDayEntry(trieda.m_pRok);
    const CSkupina* pEntire = trieda.GetEntireSkupina();
    // True when the lesson's first group is the entire-class group and its day entry is the year's
    // "any day" one. If either of those does not exist, no lesson qualifies.
    const auto wholeClass = [&](const CHodina* p) {
        return p && pEntire && !p->m_lstSkupiny.IsEmpty() && p->m_lstSkupiny.GetAt(0) == pEntire && pAnyDay &&
               p->m_pDenDef == pAnyDay;
    };
    while (left.size() > 1) {
        CHodina* pFirst = left.front();
        // Each round removes at least this lesson, so the loop is sure to end. If it does not
        // qualify, it goes alone and the other lessons of its subject stay for a later round.
        left.erase(std::remove(left.begin(), left.end(), pFirst), left.end());
        if (!wholeClass(pFirst)) continue;
        std::vector<CHodina*> same;
        for (auto it = left.begin(); it != left.end();) {
            if ((*it)->m_pPredmet == pFirst->m_pPredmet) {
                // All lessons of the subject leave the list, but only the whole-class ones are
                // passed on. From M1, F1, M2, M3, F2 with M2 held by one group, the first call
                // gets M1 with M3, and F1 and F2 remain for the next. The list passed to fn can be
                // empty.
                if (wholeClass(*it)) same.push_back(*it);
                it = left.erase(it);
            } else {
                ++it;
            }
        }
        fn(*pFirst, same);
    }
}

std::string TriedaCheckSubjectAndClass(const CHodina& hodina, const CTrieda& trieda) {
    return (hodina.m_pPredmet ? hodina.m_pPredmet->GetName() : std::string()) + "-" + trieda.GetName();
}

}  // namespace

// Mode 0 reports a week with more lesson periods than available ones, mode 1 a week with fewer.
// With 30 available, 32 is reported in mode 0 and 28 in mode 1. Any other mode reports nothing.
// The first week found ends the check.
bool CTrieda::CheckPeriodsPerTyzden(std::string& text, int nMode) const {
    if (!m_pRok) return true;
    for (int i = 0; i < m_pRok->GetTyzdenCount(); ++i) {
        const double dPeriods = GetPeriodsPerWeekInTyzden(i);
        const int nAvailable = CountAvailablePeriods(i);
        // The fraction is cut off, so 30.5 periods still fit into 30.
        const int nPeriods = static_cast<int>(dPeriods);
        // -1 on either side means that the number cannot be told; the whole check then passes,
        // without looking at later weeks.
        if (nPeriods == -1 || nAvailable == -1) return true;
        std::string message;
        if (nMode == 0 && nAvailable < nPeriods) {
            message = TranslateText("#4013");
        } else if (nMode == 1 && nPeriods < nAvailable) {
            message =
                "%1 Sınıfının Zaman Tablosunda %3 Saati Vardır.\n"
                "Siz %2 Saat Ders Tanımlanmışsınız.\n";
        } else {
            continue;
        }
        ReplaceAllText(message, "%1", GetName());
        ReplaceAllText(message, "%2", std::to_string(nPeriods));
        ReplaceAllText(message, "%3", std::to_string(nAvailable));
        // The week is named only in mode 0 and only when the year has several weeks to tell apart.
        if (nMode == 0 && m_pRok->GetTyzdenCount() > 1)
            if (const CTyzden* pTyzden = m_pRok->FindTyzdenByIndex(i)) message += " " + pTyzden->GetName();
        TriedaCheckAppend(text, message);
        return false;
    }
    return true;
}

bool CTrieda::CheckMoreLessonsThanDays(std::string& text) const {
    if (!m_pRok) return true;
    const int nDays = m_pRok->GetDenCount();
    bool bOk = true;
    TriedaCheckWalkSubjects(*this, [&](const CHodina& first, const std::vector<CHodina*>& same) {
        int nCards = first.m_nCount;
        for (const CHodina* p : same) nCards += p->m_nCount;
        // With 5 days, 6 to 14 cards are reported: up to 5 can each have a day of their own, and
        // from 15 on the check stays silent.
        if (nDays < nCards && nCards < 3 * nDays) {
            std::string message = TranslateText("#4148");
            ReplaceAllText(message, "%1", TriedaCheckSubjectAndClass(first, *this));
            TriedaCheckAppend(text, message);
            // The walk goes on after a finding, so each subject concerned gets its own line.
            bOk = false;
        }
    });
    return bOk;
}

bool CTrieda::CheckMixedLessonLengths(std::string& text) const {
    bool bOk = true;
    TriedaCheckWalkSubjects(*this, [&](const CHodina& first, const std::vector<CHodina*>& same) {
        for (const CHodina* p : same)
            if (p->m_nLength != first.m_nLength) {
                std::string message = TranslateText("#4351");
                ReplaceAllText(message, "%1", TriedaCheckSubjectAndClass(first, *this));
                TriedaCheckAppend(text, message);
                bOk = false;
                // Leaves the callback, not the walk: a subject is reported once, however many of
                // its lessons differ in length, and the next subject is still checked.
                return;
            }
    });
    return bOk;
}

// --- course requests ------------------------------------------------------------------------------

int CTrieda::CountZiakPredmety() const {
    if (!m_pRok) return 0;
    int nCount = 0;
    for (const CZiak* pZiak : m_pRok->m_lstZiaci)
        if (pZiak->m_pTrieda == this) nCount += pZiak->m_lstZiakPredmety.GetCount();
    return nCount;
}

int CTrieda::CountUnplacedZiakPredmety() const {
    if (!m_pRok) return 0;
    // The record that stands for the whole year counts all requests, including those without a
    // student. Any other class counts only those of its own students.
    const bool bWholeYear = m_pRok->IsSummaryRecord(this);
    int nCount = 0;
    for (const CZiakPredmet* pRequest : m_pRok->m_lstZiakPredmety) {
        if (!bWholeYear && !(pRequest->m_pZiak && pRequest->m_pZiak->m_pTrieda == this)) continue;
        if (!pRequest->AreHodinaPlaced()) ++nCount;
    }
    return nCount;
}

int CTrieda::CountZiakWithOpenRequests() const {
    if (!m_pRok) return 0;
    int nCount = 0;
    for (const CZiak* pZiak : m_pRok->m_lstZiaci)
        if (pZiak->m_pTrieda == this && pZiak->CountOpenRequests() > 1) ++nCount;
    return nCount;
}

// Unplaced requests come before the slash, the class's total after it, as in "3/120".
std::string CTrieda::GetZiakPredmetyText() const {
    return IntToStr(CountUnplacedZiakPredmety()) + "/" + IntToStr(CountZiakPredmety());
}

// --- moving students here --------------------------------------------------------------------------

bool CTrieda::ConfirmGradeForZiak(const CObList& students) const {
    bool bAnyGrade = m_pGrade != nullptr;
    for (CObject* p : students) {
        const auto* pZiak = DynamicDowncast<CZiak>(p);
        if (!pZiak) continue;
        const CTrieda* pFrom = pZiak->m_pTrieda;
        const CGrade* pFromGrade = pFrom ? pFrom->m_pGrade : nullptr;
        if (pFromGrade != m_pGrade) {
            std::string text = "Cannot change student %s to different grade. Grade of his/her class: %s, grade of the new class: %s";
            for (const std::string& value :
                 {pZiak->GetName(), pFrom ? pFrom->GetGradeName() : std::string("???"), GetGradeName()}) {
                // Each value fills the first placeholder still left, so the values must stand in
                // the order of the text: student, old grade, new grade.
                const std::size_t at = text.find("%s");
                if (at != std::string::npos) text.replace(at, 2, value);
            }
            tyvBox(text, "", MB_OK | MB_ICONWARNING);
            return false;
        }
        bAnyGrade = bAnyGrade || pFromGrade;
    }
    if (students.IsEmpty() || bAnyGrade) return true;
    const std::string question =
        "Your classes do not have grades assigned so it is not possible to check if you are not accidentally "
        "switching student between grades.\r\n\r\nIt is advised to input grade for each class in class's details "
        "dialog.\r\n\r\nDo you want to continue?";
    // Anything but Yes, including Cancel, counts as a refusal.
    return tyvBox(question, "", MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES;
}

// Yes moves the students together with their courses, No moves them without, and Cancel moves
// nobody and returns false. Grades are not compared here; ConfirmGradeForZiak is the separate step
// for that.
bool CTrieda::MoveZiakListHere(const CObList& students) {
    const int nAnswer = tyvBox("Do you want to copy the courses that these students currently attend also into the new class?",
                               "", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL) return false;
    CXList moved;
    for (CObject* p : students)
        if (auto* pZiak = DynamicDowncast<CZiak>(p)) {
            MoveZiakToTrieda(pZiak, this, nAnswer == IDYES);
            moved.AddTail(pZiak);
        }
    tyvBox(TranslateText("#2787") + "\r\n\r\n" + moved.GetNamesText(",", false) + "\r\n\r\n->\r\n\r\n" + GetName());
    return true;
}

// --- list columns ---------------------------------------------------------------------------------

void CTrieda::GetProperties(CObList& out) const {
    // The base class's columns come first, and the order of the calls is the order in the list.
    // Each number added here has to have its case in GetColumnText.
    CRokObject::GetProperties(out);
    out.AddTail(new CProperty(22005, TranslateText("#1532")));
    out.AddTail(new CProperty(22006, TranslateText("#1067")));
    out.AddTail(new CProperty(22007, TranslateText("#1159")));
    GetExtraProperties(out);
    out.AddTail(new CProperty(22009, TranslateText("#4375")));
    out.AddTail(new CProperty(22008, TranslateText("#4376")));
    AddCustomFieldProperties(out, 0);
}

std::string CTrieda::GetColumnText(int nColumn) const {
    switch (nColumn) {
    case 22000: return IntToStr(CountUnplacedZiakPredmety());
    case 22001: return IntToStr(CountZiakPredmety());
    case 22002: return GetZiakPredmetyText();
    case 22003: return IntToStr(GetZiakCount());
    case 22004: return IntToStr(CountZiakWithOpenRequests());
    case 22005: return GetTriednyUcitelText();
    case 22006: return GetUcebneText();
    case 22007: return GetPeriodsPerWeekText();
    case 22008: {
        const std::string level = GetCustomFieldValue(kTriedaStudyLevelField);
        // A class without a study level, or with the level "Iné", gets the lower secondary text as
        // its default.
        if (level.empty() || level == "Iné") return "Puxvrh hodín pre nižšie stredné vzdelávanie";
        return "Puxvrh hodín pre " + FoldCaseUtf8(level);
    }
    case 22009:
        // The comparison is exact, so each level other than this one, including an empty one,
        // gives the second text.
        return GetCustomFieldValue(kTriedaStudyLevelField) == "Primárne vzdelávanie" ? "442 MŠVVaŠ SR" : "446 MŠVVaŠ SR";
    case 22012: {
        int nBoys = 0;
        int nGirls = 0;
        if (m_pRok)
            for (const CZiak* pZiak : m_pRok->m_lstZiaci) {
                if (pZiak->m_pTrieda != this) continue;
                if (pZiak->m_cGender == 'M') ++nBoys;
                if (pZiak->m_cGender == 'F') ++nGirls;
            }
        // Boys come before the bar and girls after it, as in "12|14". Students with any other
        // gender mark are in neither number, so the two need not add up to the size of the class.
        return IntToStr(nBoys) + "|" + IntToStr(nGirls);
    }
    default: return CRokObject::GetColumnText(nColumn);
    }
}

// Small commands of the document: the name swap with its translation file, the white-cards
// and display switches, locking and unlocking every card, the separate-name repair, and the
// room entries of the lessons menu.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "document/LessonMenu.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"

namespace {

// Counted in bytes, and applied to both words of a pair and to the text after each replacement, so
// later pairs search a text that may already be cut.
constexpr std::size_t kNameSwapMaxText = 999;

// One chooser shared by all documents and built on first use. It stays empty until SetRoomChooser
// fills it, which ChooseRoomsForLessons tests before calling it.
CPuxDoc::RoomChooser& PuxDocRoomChooser() {
    static CPuxDoc::RoomChooser s_fn;
    return s_fn;
}

}  // namespace

// Applies the file's pairs in order, each to the result of the one before: with the pairs "Anna
// Eva" and "Eva Iva", "Anna K" becomes "Eva K" and then "Iva K". The result is true when at least
// one pair matched; a file that cannot be opened leaves the text untouched and gives false.
bool ApplyNameTranslations(std::string& text, const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    bool bChanged = false;
    std::string from, to;
    // Words are split at white space, so neither side of a pair can contain a space, and a last
    // word without a partner is ignored.
    while (in >> from >> to) {
        if (from.size() > kNameSwapMaxText) from.resize(kNameSwapMaxText);
        if (to.size() > kNameSwapMaxText) to.resize(kNameSwapMaxText);
        // The match is case-sensitive, may lie inside a longer word, and only the first occurrence
        // is replaced.
        const std::size_t pos = text.find(from);
        if (pos == std::string::npos) continue;
        text = text.substr(0, pos) + to + text.substr(pos + from.size());
        if (text.size() > kNameSwapMaxText) text.resize(kNameSwapMaxText);
        bChanged = true;
    }
    return bChanged;
}

// Works as a toggle for each record: a filled m_strSavedName means the record is swapped now, so
// its names are put back. Otherwise the names are saved and replaced. bHide matters only in that
// second direction.
void CPuxDoc::SwapNames(bool bHide) {
    if (!m_pRok) return;
    CRok& rok = *m_pRok;
    auto swap = [bHide](CRokObject* p, const char* pszCode, int n) {
        if (!p->m_strSavedName.empty()) {
            p->SetName(p->m_strSavedName);
            p->SetShortName(p->m_strSavedShortName);
            p->m_strSavedName.clear();
            p->m_strSavedShortName.clear();
            return;
        }
        // Both names are saved even if only one gets translated, because the way back sets both.
        p->m_strSavedName = p->GetName();
        p->m_strSavedShortName = p->GetShortName();
        std::string name = p->GetName(), shortName = p->GetShortName();
        const bool bName = ApplyNameTranslations(name);
        const bool bShort = ApplyNameTranslations(shortName);
        if (bName) p->SetName(name);
        if (bShort) p->SetShortName(shortName);
        // A code is the last resort: one translated name, long or short, is enough to keep the
        // record from getting it.
        if (!bName && !bShort && bHide) {
            char code[32];
            std::snprintf(code, sizeof code, pszCode, n);
            p->SetName(code);
            p->SetShortName(code);
        }
    };
    // The number advances for every record, also for those translated or restored, so a code gives
    // the place in the list: an untranslated third teacher becomes "U3" whatever happened to the
    // first two.
    int n = 1;
    for (CPredmet* p : rok.m_lstPredmety) swap(p, "%d", n++);
    n = 1;
    for (CUcitel* p : rok.m_lstUcitelia) swap(p, "U%d", n++);
    n = 1;
    for (CUcebna* p : rok.m_lstUcebne) swap(p, "C%d", n++);
    n = 1;
    for (CTrieda* p : rok.m_lstTriedy) swap(p, "T%d", n++);
    UpdateAllViews(0);
}

void CPuxDoc::OnToggleWhiteCards() {
    m_bWhiteCards = m_bWhiteCards ? 0 : 1;
    UpdateAllViews(0);
}

void CPuxDoc::OnToggleDisplayOption() {
    m_bViewOption = m_bViewOption ? 0 : 1;
    UpdateAllViews(123);
}

// The row count is coded in the command id: 41342 gives 1 and 41354 gives 13. An id outside the
// handled ones returns before the document is marked as modified.
void CPuxDoc::OnPreviewRowsOption(int nId) {
    if (!m_pRok) return;
    CRok& rok = *m_pRok;
    if (nId == 41340)
        rok.m_bPreviewRows = !rok.m_bPreviewRows;
    else if (nId >= 41342 && nId <= 41354)
        rok.m_nPreviewRowCount = nId - 41341;
    else if (nId == 42499)
        rok.m_bPreviewRowsOption = !rok.m_bPreviewRowsOption;
    else if (nId != 41341)
        return;
    SetModifiedFlag(true);
    UpdateAllViews(52);
}

// The on/off command 41340 stays enabled so that the rows can be switched on again; the other ids
// depend on it. The offset 41341 must stay the same as in OnPreviewRowsOption, or the check mark
// shows a wrong count.
void CPuxDoc::OnUpdatePreviewRowsOption(int nId, SCommandState& state) const {
    if (!m_pRok) {
        state.bEnabled = false;
        return;
    }
    const CRok& rok = *m_pRok;
    if (nId == 41340) {
        state.bChecked = rok.m_bPreviewRows;
        return;
    }
    state.bEnabled = rok.m_bPreviewRows;
    if (nId == 42499) state.bChecked = rok.m_bPreviewRowsOption;
    if (nId >= 41342 && nId <= 41354) state.bChecked = rok.m_nPreviewRowCount == nId - 41341;
}

// The picked lesson is let go before the question, so it stays cleared even when the user answers
// no. Locks are written before the checkpoint, because a checkpoint snapshots the state after a
// change.
void CPuxDoc::OnLockAllCards() {
    if (!m_pRok) return;
    ClearPickedLesson();
    if (tyvBox(TranslateText("#1702"), "", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    bool bChanged = false;
    // Cards already locked are passed over, so a run that changes nothing adds no undo step and
    // does not mark the document.
    for (CKarta* pKarta : m_pRok->m_lstKarty)
        if (pKarta->IsPlaced() && !pKarta->IsLocked()) {
            pKarta->m_nLocked = 1;
            bChanged = true;
        }
    // One undo step, as the lock of one card is: without it the locks joined the step before
    // (Undo took that back too, and Redo lost the locks).
    if (bChanged) SaveUndoAndSetModified();
    UpdateAllViews(0);
}

void CPuxDoc::OnUnlockAllCards() {
    if (!m_pRok) return;
    if (tyvBox(TranslateText("#1703"), "", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    bool bChanged = false;
    // Only placed cards are touched; an unplaced card keeps its lock value.
    for (CKarta* pKarta : m_pRok->m_lstKarty)
        if (pKarta->IsPlaced() && pKarta->IsLocked()) {
            pKarta->m_nLocked = 0;
            bChanged = true;
        }
    // An undo step of its own, and a change of the file as the locks are: the unlocks were
    // left unmarked, so closing without saving dropped them without a question.
    if (bChanged) SaveUndoAndSetModified();
    UpdateAllViews(0);
}

// Turns ordinary group lessons into seminar lessons of one class and moves each to a subject named
// after the old one plus the class initial, such as "Math 2" for a target class "2A". Links run
// both ways between lessons, groups, classes and subjects, so each side has to be updated.
void CPuxDoc::ConvertStandardToStudentBased() {
    if (!m_pRok) return;
    CRok& rok = *m_pRok;
    // The numbering counts the lessons that had the subject when the run began.
    std::map<CPredmet*, std::vector<CHodina*>> formerLessons;
    // The subjects' own lists shrink as lessons move away below; counting from them would give the
    // same group number again.
    for (CHodina* pHodina : rok.m_lstHodiny)
        if (pHodina->m_pPredmet) formerLessons[pHodina->m_pPredmet].push_back(pHodina);
    auto initial = [](const std::string& name) { return name.substr(0, 1); };
    for (CHodina* pHodina : rok.m_lstHodiny) {
        CPredmet* pFormer = pHodina->m_pPredmet;
        // Converted lessons have a seminar class, so a second run skips them.
        if (!pFormer || !pHodina->m_lstSeminarTriedy.IsEmpty() || pHodina->m_lstSkupiny.IsEmpty()) continue;
        const CTrieda* pReference = static_cast<CSkupina*>(pHodina->m_lstSkupiny.GetAt(0))->m_pTrieda;
        if (!pReference) continue;
        CTrieda* pTarget = nullptr;
        // The first class in list order with the same initial wins, so with "1A" before "1B" a
        // lesson of "1B" goes to "1A".
        for (CTrieda* pTrieda : rok.m_lstTriedy)
            if (initial(pTrieda->GetName()) == initial(pReference->GetName())) {
                pTarget = pTrieda;
                break;
            }
        if (!pTarget) continue;
        pHodina->m_nSeminar = 1;
        // The lesson leaves its groups and their classes, and joins the target class.
        for (CObject* p : pHodina->m_lstSkupiny) {
            auto* pSkupina = static_cast<CSkupina*>(p);
            pSkupina->m_lstHodiny.RemoveAllOf(pHodina);
            if (pSkupina->m_pTrieda) pSkupina->m_pTrieda->m_lstHodiny.RemoveAllOf(pHodina);
        }
        // Cleared only now, since the loop above reaches the groups through this list.
        pHodina->m_lstSkupiny.RemoveAll();
        pHodina->m_lstSeminarTriedy.AddTail(pTarget);
        pTarget->m_lstHodiny.AddUnique(pHodina);
        int nMax = 0;
        for (const CHodina* pOther : formerLessons[pFormer])
            if (pOther->IsSeminar()) nMax = std::max(nMax, pOther->m_nSeminarGroup);
        // A highest number of 4 gives 5; from 200 on the result stays 201.
        pHodina->m_nSeminarGroup = std::min(nMax, 200) + 1;
        const std::string name = pFormer->GetName() + " " + initial(pTarget->GetName());
        CPredmet* pSubject = nullptr;
        for (CPredmet* pPredmet : rok.m_lstPredmety)
            if (pPredmet->GetName() == name) pSubject = pPredmet;
        // Lessons sharing the old subject and the initial look for the same name, so one new
        // subject can serve them all.
        if (!pSubject) {
            pSubject = new CPredmet;
            pSubject->SetName(name);
            pSubject->SetShortName(name);
            rok.AddPredmet(pSubject);
        }
        pFormer->m_lstHodiny.RemoveAllOf(pHodina);
        pHodina->m_pPredmet = pSubject;
        pSubject->m_lstHodiny.AddUnique(pHodina);
    }
}

void CPuxDoc::ResetNameSplitFlags() {
    if (!m_pRok) return;
    // One filled name part is enough to keep the flag.
    for (CZiak* p : m_pRok->m_lstZiaci)
        if (p->m_strFirstName.empty() && p->m_strLastName.empty()) p->m_bSplitName = false;
    for (CUcitel* p : m_pRok->m_lstUcitelia)
        if (p->m_strFirstName.empty() && p->m_strLastName.empty()) p->m_bNameParts = false;
}

void CPuxDoc::SetRoomChooser(RoomChooser fn) { PuxDocRoomChooser() = std::move(fn); }

// One choice serves all the lessons, and a single checkpoint follows the loop. False means that
// nothing was changed: no year, no chooser installed, or the chooser returned false.
bool CPuxDoc::ChooseRoomsForLessons(int nCommand, const std::vector<CHodina*>& lessons) {
    const RoomChooser& choose = PuxDocRoomChooser();
    if (!m_pRok) return false;
    if (!choose) {
        tyvBox(TranslateText("#4390"), "", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CObList selection;
    if (!choose(*m_pRok, selection)) return false;
    for (CHodina* pHodina : lessons) {
        if (nCommand == LessonMenuRoomsFromSelection)
            pHodina->SetUcebnaFromSelection(selection);
        else
            pHodina->SetSameUcebnaForAllSlots(selection);
    }
    SaveUndoAndSetModified();
    UpdateAllViews(0);
    return true;
}

// The student dialog's request menu (groups, locks, importance, the generator's group search)
// and the subject suggestion, with the placement that lets the generator fit one student while
// everything else stays where it is.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CFastObList.h"
#include "engine/model/CAlgoritmus.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "lessons/dlg/CHodinaDlg.h"
#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CImportanceObj.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/dlg/CZiakDlg.h"
#include "ui/CPopupMenu.h"
#include "ui/CTyvBox.h"
#include "ui/CVyberDlg.h"

IMPLEMENT_DYNAMIC(CZiakChangesDlg, CMLDialog)

namespace {

// The two values serve both as control ids in the template and as the results passed to EndDialog,
// so callers compare DoModal with kZiakChangesYes and treat every other result as a refusal.
constexpr int kZiakChangesYes = 6;
constexpr int kZiakChangesNo = 7;
constexpr int kZiakChangesFrame = 1201;
// The suggestion stops trying subjects once this many have fitted; at most kZiakSuggestMaxOffered
// of them become buttons, in the order they were found.
constexpr int kZiakSuggestMaxFound = 6;
constexpr int kZiakSuggestMaxOffered = 4;

// The static local runs the lambda on the first call only, so opening the dialog again does not
// register the template twice.
void RegisterZiakChangesTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_ZIAK_CHANGES;
        t.m_strCaption = "Apply student changes";
        t.m_controls = {
            {kZiakChangesFrame, EControlKind::GroupBox, "Do you want to apply this solution?", "", 0, DCS_NOTRANSLATE},
            {IDC_ZIAK_CHANGES_LIST, EControlKind::OwnerDraw, "", "", kZiakChangesFrame, 0, {}, CRect(0, 0, 440, 220)},
            {kZiakChangesYes, EControlKind::Button, "Yes", "", 0, DCS_DEFAULT | DCS_NOTRANSLATE},
            {kZiakChangesNo, EControlKind::Button, "No", "", 0, DCS_SAMEROW | DCS_NOTRANSLATE},
            {IDCANCEL, EControlKind::Button, "Cancel", "", 0, DCS_SAMEROW | DCS_NOTRANSLATE},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

// A negative group means that the request has no group.
std::string ZiakGroupText(int nGroup) { return nGroup < 0 ? std::string("-") : std::to_string(nGroup); }

}  // namespace

// --- placement ----------------------------------------------------------------------------------------

bool RunGeneratorForStudent(CRok& rok, CZiak& z) {
    CAlgoritmus generator(&rok, "", true, nullptr, true);
    CFastObList students;
    // The generator is handed just this one student. The others are held in place by the locks
    // PlaceStudentWithGenerator sets before it calls this function.
    students.Add(&z);
    // A failed run returns before ApplySolution, so no solution is applied.
    if (!generator.Run(students, 777)) return false;
    generator.ApplySolution();
    return true;
}

// Saves all locks, locks every card and every other student's requests, runs the placement and
// puts the locks back. Only the unlocked requests of z can then be rearranged. An early return
// added between the saving and the restoring would leave the whole timetable locked.
bool PlaceStudentWithGenerator(CRok& rok, CZiak& z, const StudentPlacementRun& run) {
    // Every lock as it is now: each student's locked lessons and each card's lock.
    std::vector<std::pair<CZiak*, std::vector<CObject*>>> studentLocks;
    for (CZiak* pZiak : rok.m_lstZiaci) {
        std::vector<CObject*> locked;
        for (CObject* p : pZiak->m_lstLockedHodiny) locked.push_back(p);
        studentLocks.emplace_back(pZiak, std::move(locked));
    }
    std::vector<std::pair<CKarta*, int>> cardLocks;
    for (CHodina* pHodina : rok.m_lstHodiny)
        for (CObject* p : pHodina->m_lstKarty) {
            auto* pKarta = static_cast<CKarta*>(p);
            // The lock's own number is kept, not just whether it was set, so that the restore
            // gives back the exact value.
            cardLocks.emplace_back(pKarta, pKarta->m_nLocked);
            pKarta->m_nLocked = 1;
        }
    // The requests of z are left as they are: one that is already locked stays locked during the
    // run. The menu and the suggestion rely on this to pin a chosen group before they call
    // PlaceStudent.
    for (CZiakPredmet* pRequest : rok.m_lstZiakPredmety)
        if (pRequest->m_pZiak && pRequest->m_pZiak != &z) pRequest->RelinkHodina(true);
    const bool bDone = run(rok, z);
    // A group whose lessons are not all placed is of no use to the student, so the request goes
    // back to no group. This comes before the locks are restored, so that the membership test
    // below sees the lessons the student finally has.
    for (CZiakPredmet* pRequest : rok.m_lstZiakPredmety)
        if (pRequest->m_pZiak == &z && !pRequest->AreHodinaPlaced() && pRequest->GetSeminarGroup() >= 0)
            pRequest->SetSeminarGroup(-1);
    for (auto& [pKarta, nLocked] : cardLocks) pKarta->m_nLocked = nLocked;
    for (auto& [pZiak, locked] : studentLocks) {
        pZiak->m_lstLockedHodiny.RemoveAll();
        for (CObject* p : locked)
            // A lesson the student left is not kept locked for it.
            if (pZiak->m_lstHodiny.Contains(p)) pZiak->m_lstLockedHodiny.AddTail(p);
    }
    // The clean-up above happens whether or not the run succeeded. The dialog's callers ignore
    // this result and look at the group of the request they care about.
    return bDone;
}

// Returns true when the request is locked, after telling the user, so true means that the caller
// must stop.
bool CheckRequestNotLocked(CWnd* pOwner, const CZiakPredmet& request) {
    if (!request.IsLocked()) return false;
    ShowMessageBoxFor(pOwner, MB_OK | MB_ICONWARNING, kZiakLockedMessage);
    return true;
}

bool CZiakDlg::PlaceStudent() {
    // An empty m_placementRun selects the real generator; a function set there replaces it while
    // the locking around it stays the same.
    const StudentPlacementRun run = m_placementRun ? m_placementRun : StudentPlacementRun(RunGeneratorForStudent);
    return PlaceStudentWithGenerator(*m_pRok, *m_pZiak, run);
}

// --- the group snapshot ------------------------------------------------------------------------------

void CZiakDlg::SaveSeminarGroups() {
    // Entries are keyed by subject, not by request, because requests can be removed and created
    // again before the restore. There is one snapshot per dialog, and each call replaces the
    // previous one. Locks are not part of it.
    m_snapshot.clear();
    for (CObject* p : m_pZiak->m_lstZiakPredmety) {
        const auto* pRequest = static_cast<const CZiakPredmet*>(p);
        m_snapshot.emplace_back(pRequest->m_pPredmet, pRequest->GetSeminarGroup());
    }
}

// Puts the saved groups back in three steps: note the locked subjects and clear every group, set
// the groups from the snapshot, then lock again. A request made since the snapshot has no entry
// and ends without a group. The locks are those held at the time of this call, so a temporary lock
// must be released before it.
void CZiakDlg::RestoreSeminarGroups() {
    std::vector<CPredmet*> locked;
    for (CObject* p : m_pZiak->m_lstZiakPredmety) {
        auto* pRequest = static_cast<CZiakPredmet*>(p);
        if (pRequest->IsLocked()) locked.push_back(pRequest->m_pPredmet);
        pRequest->SetSeminarGroup(-1);
    }
    // Passing false asks for an existing request only; a subject the student no longer has is
    // skipped rather than requested again.
    for (const auto& [pPredmet, nGroup] : m_snapshot)
        if (CZiakPredmet* pRequest = m_pZiak->GetZiakPredmet(pPredmet, false)) pRequest->SetSeminarGroup(nGroup);
    for (CPredmet* pPredmet : locked)
        if (CZiakPredmet* pRequest = m_pZiak->GetZiakPredmet(pPredmet, false)) pRequest->RelinkHodina(true);
}

// --- the request menu ---------------------------------------------------------------------------------

std::vector<int> CZiakDlg::GetBoxGroups(const CZiakPredmet& request) const {
    std::vector<int> groups;
    const bool bOther = IsDlgButtonChecked(IDC_ZIAK_OTHER_CLASSES) == BST_CHECKED;
    for (int g = 1; g <= request.GetMaxSeminarGroup(); ++g) {
        // The second argument limits the descriptor to lessons open to the student's class, so
        // ticking the "other classes" box widens the list. The descriptor belongs to the caller,
        // hence the unique_ptr.
        std::unique_ptr<CMHodina> pDescriptor(request.MakeGroupDescriptor(g, !bOther));
        if (pDescriptor && !pDescriptor->IsEmpty()) groups.push_back(g);
    }
    return groups;
}

// Builds the menu from the request's state, waits for a choice and passes its number to
// RunRequestCommand. A value of nBoxGroup above 0 is the group of the box that was clicked;
// otherwise the entries about a box are left out.
void CZiakDlg::OnRequestRClick(int nRow, int nBoxGroup) {
    if (nRow < 0 || nRow >= m_list.GetItemCount()) return;
    auto* pRequest = static_cast<CZiakPredmet*>(m_list.GetItemData(nRow));
    if (!pRequest || !pRequest->m_pPredmet) return;
    CZiakPredmet& r = *pRequest;
    const int nGroup = r.GetSeminarGroup();
    CPopupMenu menu;
    menu.AddHeader(r.m_pPredmet->GetName(), "#e3efff");
    // Tells whether the last entry is already a separator, so that the optional blocks do not put
    // two in a row. With no group and box 2, for example, the search entry adds one and the move
    // block adds none in front of itself.
    bool bSeparated = false;
    if (nGroup < 0) {
        menu.AddItem(kZiakMenuFindGroup, "#4222", nullptr, false, "button");
        menu.AddSeparator();
        bSeparated = true;
    }
    if (nBoxGroup > 0 && nBoxGroup != nGroup) {
        if (!bSeparated) menu.AddSeparator();
        menu.AddItem(kZiakMenuMoveToBox,
                     TranslateText("#4223") + " " + std::to_string(nBoxGroup) + " " + TranslateText("#4230"), nullptr,
                     false, "button");
        menu.AddItem(kZiakMenuMoveAndRearrange,
                     TranslateText("#4224") + " " + std::to_string(nBoxGroup) + " " + TranslateText("#4225"), nullptr,
                     false, "button");
        menu.AddSeparator();
        bSeparated = true;
    }
    if (nGroup >= 0) {
        if (!bSeparated) menu.AddSeparator();
        menu.AddItem(kZiakMenuNoGroup, "#3382", nullptr, false, "button");
    }
    CPopupMenu* pGroups = menu.AddSubmenu("#1101");
    for (int g = 1; g <= r.GetMaxSeminarGroup(); ++g) {
        // Two descriptors are made for each group: the one limited to the student's class decides
        // whether the group is listed, and the one for all classes supplies the text and the
        // student count.
        std::unique_ptr<CMHodina> pClass(r.MakeGroupDescriptor(g, true));
        if (!pClass || pClass->IsEmpty()) continue;
        std::unique_ptr<CMHodina> pAll(r.MakeGroupDescriptor(g, false));
        std::string count = TranslateText("#3381");
        const std::string students = std::to_string(pAll->CountZiakPredmet());
        // A translation may lack the placeholder. With 12 students, a text containing %d gets 12
        // in its place, and one without it gets " 12" appended.
        if (const std::size_t at = count.find("%d"); at != std::string::npos)
            count.replace(at, 2, students);
        else
            count += " " + students;
        const std::string caption = TranslateText("#3380") + " " + std::to_string(g) + " (" + TranslateText("#1048") +
                                    " :" + pAll->GetText(2, 2) + ") - " + count;
        // The group is coded into the command number. As g starts at 1, each of these numbers is
        // greater than kZiakMenuGroup, which is how RunRequestCommand recognises them.
        pGroups->AddItem(kZiakMenuGroup + g, caption, nullptr, false, "button")->Check(g == nGroup);
    }
    pGroups->AddSeparator();
    pGroups->AddItem(kZiakMenuNoGroup, "#3382", nullptr, false, "button");
    menu.AddSeparator();
    CPopupMenu* pImportance = menu.AddSubmenu("#3067");
    // Levels must lie between 0 and 99, because RunRequestCommand takes only a range of 100
    // numbers from kZiakMenuImportance as importances.
    for (CImportanceObj* pLevel : m_pRok->m_lstImportance)
        pImportance->AddItem(kZiakMenuImportance + pLevel->GetLevel(), pLevel->GetName(), nullptr, false, "button");
    if (nBoxGroup > 0) {
        menu.AddSeparator();
        menu.AddItem(kZiakMenuEditLesson, "#1059", nullptr, false, "button");
    }
    menu.AddSeparator();
    CPopupMenuItem* pLock = menu.AddItem(kZiakMenuLock, "#1618", nullptr, false, "button");
    pLock->SetIcon("lock");
    pLock->Enable(!r.IsLocked());
    CPopupMenuItem* pUnlock = menu.AddItem(kZiakMenuUnlock, "#1619", nullptr, false, "button");
    pUnlock->SetIcon("unlock");
    pUnlock->Enable(r.IsLocked());
    const CRect rect = GetDlgItem(IDC_ZIAK_REQUESTS)->GetWindowRect();
    CPoint at(rect.left, rect.top);
    ClientToScreen(at);
    const CPopupMenuItem* pChosen = menu.Track(this, at.x, at.y);
    // No choice means that the menu was closed, and nothing is changed or refreshed.
    if (pChosen) RunRequestCommand(pRequest, pChosen->m_nValue, nBoxGroup);
}

// Carries out one menu command. A case that ends with break reaches the common refresh at the
// bottom, while a return skips it and is meant for commands that changed nothing. The group range
// is tested first, so a new command number must not be greater than kZiakMenuGroup.
void CZiakDlg::RunRequestCommand(CZiakPredmet* pRequest, int nCommand, int nBoxGroup) {
    CZiakPredmet& r = *pRequest;
    if (nCommand > kZiakMenuGroup) {
        r.SetSeminarGroup(nCommand - kZiakMenuGroup);
    } else if (nCommand >= kZiakMenuImportance && nCommand < kZiakMenuImportance + 100) {
        r.m_nImportance = nCommand - kZiakMenuImportance;
    } else {
        switch (nCommand) {
        case kZiakMenuMoveToBox: {
            if (CheckRequestNotLocked(this, r)) return;
            // The term sections are cleared before each attempt to set the group, here and in the
            // retry below, so values from the previous group do not carry over.
            r.m_aTermSection.fill(-1);
            if (r.SetSeminarGroup(nBoxGroup)) break;
            // The group is not open to the student's class: offer to open it.
            const std::string className = m_pZiak->m_pTrieda ? m_pZiak->m_pTrieda->GetName() : std::string();
            const std::string question = r.m_pPredmet->GetName() + " group " + std::to_string(nBoxGroup) +
                                         " is not allowed in class " + className + ". Do you want to allow this?";
            // Declining leaves the request without a group, not with the one it had before. The
            // case still ends with break, as the lists have to show that.
            if (ShowMessageBoxFor(this, MB_OKCANCEL, question) != IDOK || !m_pZiak->m_pTrieda) {
                r.SetSeminarGroup(-1);
                break;
            }
            std::unique_ptr<CMHodina> pAll(r.MakeGroupDescriptor(nBoxGroup, false));
            // This opens each lesson of the group to the whole class, not only to this student.
            // AddUnique keeps a class that is already listed from being entered twice.
            for (CObject* p : pAll->m_lstHodina)
                static_cast<CHodina*>(p)->m_lstSeminarTriedy.AddUnique(m_pZiak->m_pTrieda);
            r.m_aTermSection.fill(-1);
            r.SetSeminarGroup(nBoxGroup);
            break;
        }
        case kZiakMenuEditLesson: {
            // The box's lesson (the group's first) in the lesson dialog; its cards keep their places.
            std::unique_ptr<CMHodina> pAll(r.MakeGroupDescriptor(nBoxGroup, false));
            if (!pAll || pAll->m_lstHodina.IsEmpty()) return;
            // The dialog's result is not examined, so the refresh below also runs when the user
            // cancels.
            EditLessonOfYear(*m_pRok, static_cast<CHodina*>(pAll->m_lstHodina.GetAt(0)), m_pZiak, nullptr, this);
            break;
        }
        case kZiakMenuLock: r.RelinkHodina(true); break;
        case kZiakMenuUnlock: r.RelinkHodina(false); break;
        case kZiakMenuNoGroup:
            if (CheckRequestNotLocked(this, r)) return;
            r.SetSeminarGroup(-1);
            break;
        case kZiakMenuFindGroup: {
            if (CheckRequestNotLocked(this, r)) return;
            SaveSeminarGroups();
            PlaceStudent();
            // Success is judged by this request having a group, not by what PlaceStudent returns.
            // Even a failed search may have moved the student's other requests, so the snapshot is
            // put back before the message.
            if (r.GetSeminarGroup() < 0) {
                RestoreSeminarGroups();
                ShowMessageBoxFor(this, MB_OK, TranslateText("#4228"));
            } else {
                CZiakChangesDlg dlg(m_pZiak, m_snapshot, this);
                // The placement is already in effect while the dialog is open; anything but Yes,
                // Cancel included, undoes it.
                if (dlg.DoModal() != kZiakChangesYes) RestoreSeminarGroups();
            }
            break;
        }
        case kZiakMenuMoveAndRearrange: {
            if (CheckRequestNotLocked(this, r)) return;
            SaveSeminarGroups();
            r.SetSeminarGroup(nBoxGroup);
            // Locking the request in its new group makes the generator arrange the student's other
            // subjects around it. The lock is released before the dialog, since
            // RestoreSeminarGroups would otherwise find it and set it again.
            r.RelinkHodina(true);
            PlaceStudent();
            r.RelinkHodina(false);
            CZiakChangesDlg dlg(m_pZiak, m_snapshot, this);
            if (dlg.DoModal() != kZiakChangesYes) RestoreSeminarGroups();
            break;
        }
        default: return;
        }
    }
    // The groups are rebuilt before the document is notified, so that its listeners read the new
    // state.
    m_pRok->RebuildStudentGroups();
    if (m_pRok->m_pDocument) m_pRok->m_pDocument->OnStructureChanged(RokTableGroups);
    // Refilled: a change between the importances that need no lesson and the others adds or
    // drops the separator row.
    RefillRequestList();
}

// --- the subject suggestion ------------------------------------------------------------------------------

void CZiakDlg::OnSuggest() {
    m_found.clear();
    m_nTrials = 0;
    // The search needs the student to be in the year's list, which a newly created one is not yet.
    // The fields are read first, because the class they give decides whether the student is added.
    if (m_pRok->m_lstZiaci.IndexOf(m_pZiak) < 0) {
        if (ShowMessageBoxFor(this, MB_YESNOCANCEL,
                              "Do you want add this student to the timetable(so that the generator can find some "
                              "subjects for him)?") != IDYES)
            return;
        if (!UpdateData(true)) return;
        if (m_pZiak->m_pTrieda) m_pRok->AddZiak(m_pZiak);
    }
    // Taken before the first trial, so that every way out after the trials can return to the
    // groups the student had at the start.
    SaveSeminarGroups();
    CXList chosen;
    CVyberDlg dlg(m_pRok, 3, &chosen, -1);
    if (dlg.DoModal() != IDOK) return;
    // Each chosen subject is tried alone: its request is created, placed and removed again before
    // the next one. The fits found are therefore alternatives to each other, not a set that can be
    // added together.
    for (CObject* p : chosen) {
        if (static_cast<int>(m_found.size()) >= kZiakSuggestMaxFound) break;
        auto* pPredmet = static_cast<CPredmet*>(p);
        // A subject the student already has is passed over and does not count as a trial.
        if (m_pZiak->GetZiakPredmet(pPredmet, false)) continue;
        ++m_nTrials;
        CZiakPredmet* pTrial = m_pZiak->GetZiakPredmet(pPredmet, true);
        pTrial->m_nImportance = 0;
        PlaceStudent();
        // The group is copied before the request is removed; pTrial must not be used after that.
        if (pTrial->GetSeminarGroup() >= 0) m_found.emplace_back(pPredmet, pTrial->GetSeminarGroup());
        m_pZiak->RemoveZiakPredmet(pPredmet);
    }
    if (m_found.empty()) {
        RestoreSeminarGroups();
        ShowMessageBoxFor(this, MB_OK,
                          "Sorry, it was not possible to add any of the selected subjects into the student's schedule");
        return;
    }
    std::vector<CMessageButton> buttons;
    // Button numbers start at 11 so that the answer gives the index. With three fits the buttons
    // are 11, 12 and 13, and the answer 12 picks m_found[1].
    for (std::size_t i = 0; i < m_found.size() && i < kZiakSuggestMaxOffered; ++i)
        buttons.emplace_back(11 + static_cast<int>(i), m_found[i].first->GetName());
    buttons.emplace_back(99, "Cancel");
    const int nAnswer = ShowMessage(this, true, "",
                                    "It was possible to add these subjects to the student's schedule.\r\nClick on the "
                                    "one that you want to add:",
                                    {}, buttons);
    // Catches the Cancel button's 99 as well as any answer that belongs to none of the offered
    // subjects, which keeps the index below in range.
    if (nAnswer < 11 ||
        nAnswer >= 11 + static_cast<int>(std::min<std::size_t>(m_found.size(), kZiakSuggestMaxOffered))) {
        RestoreSeminarGroups();
        return;
    }
    const auto [pChosen, nGroup] = m_found[static_cast<std::size_t>(nAnswer - 11)];
    CZiakPredmet* pRequest = m_pZiak->GetZiakPredmet(pChosen, true);
    pRequest->m_nImportance = 0;
    pRequest->SetSeminarGroup(nGroup);
    // The lock holds the new subject in the group its trial found, while the run may still
    // rearrange the student's other subjects.
    pRequest->RelinkHodina(true);
    PlaceStudent();
    CZiakChangesDlg changes(m_pZiak, m_snapshot, this);
    if (changes.DoModal() == kZiakChangesYes) {
        pRequest->RelinkHodina(false);
    } else {
        // The request is removed while still locked. This comes before the restore, so that the
        // restore does not pick the subject up as one to lock again.
        m_pZiak->RemoveZiakPredmet(pChosen);
        RestoreSeminarGroups();
    }
    RefillRequestList();
    m_pRok->RebuildStudentGroups();
    if (m_pRok->m_pDocument) m_pRok->m_pDocument->OnStructureChanged(RokTableGroups);
}

// --- "Apply student changes" ----------------------------------------------------------------------------

CZiakChangesDlg::CZiakChangesDlg(CZiak* pZiak, std::vector<std::pair<CPredmet*, int>> snapshot, CWnd* pParent)
    : CMLDialog(IDD_ZIAK_CHANGES, pParent), m_pZiak(pZiak), m_snapshot(std::move(snapshot)) {
    // The template has to be registered before DoModal can build the controls from it. Yes and No
    // get handlers here to close the dialog with their own numbers.
    RegisterZiakChangesTemplate();
    OnCommandHandler(kZiakChangesYes, BN_CLICKED, [this] { EndDialog(kZiakChangesYes); });
    OnCommandHandler(kZiakChangesNo, BN_CLICKED, [this] { EndDialog(kZiakChangesNo); });
}

bool CZiakChangesDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    // The base class has run first, so the control exists when the list is attached to it.
    m_list.Attach(this, IDC_ZIAK_CHANGES_LIST);
    m_list.InsertColumn(0, "Course", LVCFMT_LEFT, 250);
    m_list.InsertColumn(1, "Previously", LVCFMT_LEFT, 90);
    m_list.InsertColumn(2, "Now", LVCFMT_LEFT, 90);
    FillList();
    return true;
}

// Lists the saved subjects first and then the requests added since. With A and B saved, B dropped
// and C added, the rows are A with both groups, B with the text for a missing request, and C with
// "-" as its previous group.
void CZiakChangesDlg::FillList() {
    m_list.DeleteAllItems();
    for (const auto& [pPredmet, nGroup] : m_snapshot) {
        const int nRow = m_list.InsertItem(m_list.GetItemCount(), pPredmet ? pPredmet->GetName() : std::string());
        m_list.SetItemText(nRow, 1, ZiakGroupText(nGroup));
        const CZiakPredmet* pRequest = m_pZiak->GetZiakPredmet(pPredmet, false);
        m_list.SetItemText(nRow, 2, pRequest ? pRequest->GetSeminarGroupText() : TranslateText("#4229"));
    }
    for (CObject* p : m_pZiak->m_lstZiakPredmety) {
        const auto* pRequest = static_cast<const CZiakPredmet*>(p);
        const bool bKnown = std::any_of(m_snapshot.begin(), m_snapshot.end(),
                                        [pRequest](const auto& e) { return e.first == pRequest->m_pPredmet; });
        if (bKnown) continue;
        const int nRow = m_list.InsertItem(m_list.GetItemCount(), pRequest->m_pPredmet->GetName());
        m_list.SetItemText(nRow, 1, "-");
        m_list.SetItemText(nRow, 2, pRequest->GetSeminarGroupText());
    }
    m_list.Invalidate();
}

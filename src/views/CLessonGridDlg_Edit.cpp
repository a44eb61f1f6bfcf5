// The lesson grid bar's editing: the length box, the group check boxes and teacher boxes
// written back into the cells' lessons, typing in the grid, deleting the cells' lessons.

#include <cctype>

#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "lessons/dlg/CLessonGridTeacherBox.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "views/CLessonGridDlg.h"

// The first changed control decides what is written: nId starts at -1, meaning any control, and
// ApplyToCell sets it to that control's id, so the remaining cells take over only the same one. A
// new teacher in box 0 thus does not carry the length text to the other cells.
void CLessonGridDlg::Apply() {
    if (!m_pView) return;
    m_lstToDelete.RemoveAll();
    int nId = -1;
    for (int i = 0; i < CellCount(); ++i) {
        CMHodina& cell = Cell(i);
        RefillCell(cell);
        const bool bGoOn = ApplyToCell(cell, nId);
        RepaintCell(cell);
        if (!bGoOn) break;
    }
    // Lessons of unticked groups from all the cells are deleted here together, behind a single
    // question.
    if (!m_lstToDelete.IsEmpty()) ConfirmDeleteHodiny(m_lstToDelete);
    SetModified();
    RefreshFromView(false);
    if (CPuxDoc* pDoc = GetDoc()) pDoc->ClearHighlightedLesson();
}

// Tries the length box, then each group's check box and teacher box, and returns after the first
// change. False comes back only for a length text that cannot be parsed, and it stops Apply before
// further cells.
bool CLessonGridDlg::ApplyToCell(CMHodina& cell, int& nId) {
    const CDialogControl* pCount = GetDlgItem(IDC_LG_COUNT);
    const std::string text = pCount->GetWindowText();
    int counts[CMHodina::kLengthCount] = {};
    if ((nId == -1 || nId == IDC_LG_COUNT) && pCount->IsWindowVisible() && !text.empty()) {
        if (cell.IsEmpty()) {
            if (!ParseLengthText(text, counts)) {
                tyvBox("Parse error!", "", MB_OK);
                return false;
            }
            if (m_pRok && m_pRok->TestModeFeature(1))
                cell.AddSeminarHodina();
            else
                cell.AddHodinaForSkupina(nullptr);
            cell.SetLengthCounts(counts);
            nId = IDC_LG_COUNT;
            return true;
        }
        if (text != cell.GetLengthText()) {
            if (!ParseLengthText(text, counts)) return false;
            bool bChanged = false;
            const int n = cell.GetGroupCount();
            for (int i = 0; i < n; ++i) {
                // Writing one group's lengths can change the cell's lessons, so the cell is
                // refilled before the next group is taken out of it.
                RefillCell(cell);
                CMHodina group;
                cell.FillForGroup(i, group);
                if (group.IsEmpty()) continue;
                group.SetLengthCounts(counts);
                bChanged = true;
            }
            if (bChanged) {
                nId = IDC_LG_COUNT;
                return true;
            }
        }
    }
    const int n = cell.GetGroupCount();
    for (int i = 0; i < n; ++i) {
        CMHodina group;
        cell.FillForGroup(i, group);
        const int nCheck = IDC_LG_GROUP_FIRST + i;
        // The index test must come before GetDlgItem, because a cell may have more groups than the
        // bar has boxes.
        if ((nId == -1 || nId == nCheck) && i < kLessonGridGroups && GetDlgItem(nCheck)->IsWindowVisible()) {
            const bool bChecked = IsDlgButtonChecked(nCheck) != 0;
            if (bChecked && group.IsEmpty()) {
                if (cell.m_bSeminar && cell.m_pPredmet)
                    group.AddSeminarHodina();
                else
                    group.AddHodinaForSkupina(cell.GetDivisionGroup(i));
                // The new lesson takes over the cell's length text; if that is empty or does not
                // parse, it keeps the lengths it was made with.
                const std::string own = cell.GetLengthText();
                if (!own.empty() && ParseLengthText(own, counts)) group.SetLengthCounts(counts);
                nId = nCheck;
                return true;
            }
            if (!bChecked && !group.IsEmpty()) {
                for (CObject* p : group.m_lstHodina) m_lstToDelete.AddUnique(p);
                nId = nCheck;
                return true;
            }
        }
        const int nCombo = IDC_LG_TEACHER_FIRST + i;
        if ((nId == -1 || nId == nCombo) && i < kLessonGridGroups && GetDlgItem(nCombo)->IsWindowVisible()) {
            bool bValid = false;
            CUcitel* pChosen = m_cmbUcitel[static_cast<std::size_t>(i)]->GetSelectedUcitel(bValid);
            if (!bValid) continue;
            bool bMixed = false;
            CUcitel* pCommon = group.GetCommonUcitel(&bMixed);
            // Mixed teachers count as a difference even when the common teacher equals the chosen
            // one.
            if (bMixed || pCommon != pChosen) {
                group.SetUcitel(pChosen);
                nId = nCombo;
                return true;
            }
        }
    }
    return true;
}

// Only sets a flag, which makes OnTypedChar append to the length text instead of replacing it.
void CLessonGridDlg::MoveCaretToEnd() {
    if (GetDlgItem(IDC_LG_COUNT)->IsWindowVisible()) m_bCaretAtEnd = true;
}

void CLessonGridDlg::OnTypedChar(int nChar) {
    if (nChar == -46) {
        DeleteSelectedHodiny();
        return;
    }
    // The std::isalpha family is defined only for unsigned char values and EOF.
    if (nChar < 0 || nChar > 255) return;
    if (std::isalpha(nChar)) {
        for (int i = 0; i < kLessonGridGroups; ++i) {
            CDialogControl* pCombo = GetDlgItem(IDC_LG_TEACHER_FIRST + i);
            if (!pCombo->IsWindowVisible()) continue;
            const int nCount = pCombo->GetCount();
            const int nCur = pCombo->GetCurSel();
            const auto matches = [&](int k) {
                const std::string item = pCombo->GetItemText(k);
                return !item.empty() && std::tolower(static_cast<unsigned char>(item[0])) == std::tolower(nChar);
            };
            int nFound = -1;
            // The search starts after the current entry and wraps round to end on it, so repeating
            // a letter steps through its matches. With 5 entries and entry 2 current, the order is
            // 3, 4, 0, 1, 2.
            for (int k = nCur + 1; k < nCount && nFound < 0; ++k)
                if (matches(k)) nFound = k;
            for (int k = 0; k <= (nCur < 0 ? nCount - 1 : nCur) && nFound < 0; ++k)
                if (matches(k)) nFound = k;
            if (nFound >= 0) pCombo->SetCurSel(nFound);
            Apply();
            return;
        }
        return;
    }
    CDialogControl* pCount = GetDlgItem(IDC_LG_COUNT);
    if (!pCount->IsWindowVisible()) return;
    const bool bTyped = std::isdigit(nChar) || nChar == '*' || nChar == '=';
    if (!bTyped && nChar != 8) return;
    std::string text = pCount->GetWindowText();
    // With the flag set, typing * after 2 gives 2*; without it the text becomes just *, and
    // backspace changes nothing.
    if (m_bCaretAtEnd) {
        if (bTyped)
            text += static_cast<char>(nChar);
        else if (!text.empty())
            text.pop_back();
    } else if (bTyped) {
        text = std::string(1, static_cast<char>(nChar));
    }
    pCount->SetWindowText(text);
    MoveCaretToEnd();
    int counts[CMHodina::kLengthCount] = {};
    // A half-typed text stays in the box unapplied until it parses. The caret flag is set again
    // after Apply, whose refresh may clear it.
    if (ParseLengthText(text, counts)) {
        Apply();
        MoveCaretToEnd();
    }
}

void CLessonGridDlg::DeleteSelectedHodiny() {
    CFastObList lessons;
    CollectHodiny(lessons);
    ConfirmDeleteHodiny(lessons);
    RefreshFromView(false);
}

// Returns false only when the user cancels. An empty list gives true without a question, and after
// a deletion the caller's list is emptied so that it keeps no pointers to deleted lessons.
bool CLessonGridDlg::ConfirmDeleteHodiny(CFastObList& lessons) {
    if (lessons.IsEmpty()) return true;
    std::string question = TranslateText("#3110");
    if (const auto at = question.find("%1"); at != std::string::npos)
        question.replace(at, 2, std::to_string(lessons.GetCount()));
    if (tyvBox(question, "", MB_OKCANCEL | MB_ICONWARNING) != IDOK) return false;
    for (CObject* p : lessons) {
        auto* pHodina = static_cast<CHodina*>(p);
        if (CRok* pRok = pHodina->m_pRok) pRok->DeleteHodina(pHodina, true);
    }
    if (m_pView) m_pView->Invalidate();
    lessons.RemoveAll();
    SetModified();
    return true;
}

/*
 * Looks the combo up by dialog and id on each call instead of keeping a pointer, so without a
 * dialog or control the setters change no item and the selection reads as invalid. The remembered
 * index is kept apart from the control and is put back on it after items were filled or trimmed.
 */
#include "lessons/dlg/CLessonGridTeacherBox.h"

#include "platform/DialogControl.h"

void CLessonGridTeacherBox::Attach(CDialog* pDlg, int nId) {
    m_pDlg = pDlg;
    m_nId = nId;
}

CDialogControl* CLessonGridTeacherBox::GetControl() const { return m_pDlg ? m_pDlg->GetDlgItem(m_nId) : nullptr; }

void CLessonGridTeacherBox::SetItem(int nIndex, const std::string& text, CUcitel* pUcitel) {
    CDialogControl* pCombo = GetControl();
    if (!pCombo) return;
    while (pCombo->GetCount() <= nIndex) pCombo->AddString(text);
    // An item with the right text is not rewritten; the data pointer is renewed in either case.
    if (pCombo->GetItemText(nIndex) != text) pCombo->SetItemText(nIndex, text);
    pCombo->SetItemDataPtr(nIndex, pUcitel);
    pCombo->SetItemHeight(15);
}

void CLessonGridTeacherBox::TrimItems(int nCount) {
    CDialogControl* pCombo = GetControl();
    if (!pCombo) return;
    while (pCombo->GetCount() > nCount) pCombo->DeleteString(pCombo->GetCount() - 1);
}

void CLessonGridTeacherBox::RestoreSelection() {
    if (CDialogControl* pCombo = GetControl()) pCombo->SetCurSel(m_nRemembered);
}

void CLessonGridTeacherBox::SetRememberedSelection(int nIndex) {
    m_nRemembered = nIndex;
    RestoreSelection();
}

CUcitel* CLessonGridTeacherBox::GetSelectedUcitel(bool& bValid) const {
    const CDialogControl* pCombo = GetControl();
    const int n = pCombo ? pCombo->GetCurSel() : -1;
    bValid = n >= 0;
    return bValid && n > 0 ? static_cast<CUcitel*>(pCombo->GetItemDataPtr(n)) : nullptr;
}

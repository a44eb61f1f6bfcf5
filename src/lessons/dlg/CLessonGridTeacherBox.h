#pragma once
// CLessonGridTeacherBox: a teacher box of the lesson grid bar. Item 0 is "no teacher", item
// k + 1 the year's teacher k (item data: the teacher). The box remembers the selection the
// bar gave it, so that a closed drop-down without a choice shows it again, and the single
// subject of the group it stands for.

#include <string>

#include "platform/Dialog.h"

class CPredmet;
class CUcitel;

class CLessonGridTeacherBox {
public:
    /// Binds the box to its control of the dialog.
    void Attach(CDialog* pDlg, int nId);
    CDialogControl* GetControl() const;
    int GetDlgCtrlID() const { return m_nId; }

    /// Sets item i to the text and teacher unless it already reads so; missing items are added.
    void SetItem(int nIndex, const std::string& text, CUcitel* pUcitel);
    /// Removes the items from nCount on.
    void TrimItems(int nCount);
    /// The selection the bar remembered (-1 none) is shown.
    void RestoreSelection();
    void SetRememberedSelection(int nIndex);
    int GetRememberedSelection() const { return m_nRemembered; }
    /// The teacher of the current selection (null for item 0 or none); bValid: an item is chosen.
    CUcitel* GetSelectedUcitel(bool& bValid) const;

    CPredmet* m_pPredmet = nullptr;  ///< the group's single subject, or null

private:
    CDialog* m_pDlg = nullptr;
    int m_nId = 0;
    int m_nRemembered = -1;
};

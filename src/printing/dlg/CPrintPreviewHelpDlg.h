#pragma once
// The print preview's help: what a double click, a drag and the tool bar do in the preview,
// and a button that puts every print setting of the print manager back to its default (after
// a question; the reset cannot be undone by closing the dialog).

#include "ui/CMLDialog.h"

class CPrintManag;

inline constexpr int IDD_PRINT_PREVIEW_HELP = 454;
inline constexpr int IDC_PREVIEW_HELP_RESET = 1165;

class CPrintPreviewHelpDlg : public CMLDialog {
public:
    explicit CPrintPreviewHelpDlg(CPrintManag* pManag, CWnd* pParent = nullptr);
    /// Asks, and on Yes resets the manager's settings; true when they were reset.
    bool OnResetDefaults();
    bool WasReset() const { return m_bReset; }

private:
    CPrintManag* m_pManag;
    bool m_bReset = false;
};

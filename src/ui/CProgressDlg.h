#pragma once
// CProgressDlg: the program's small modeless progress window (template 116) for long
// operations on the user-interface thread: a title, an optional message, a bar and a
// percentage. The window disables its owner while it is open and enables it again
// (only when it disabled it) when it goes. Ranges are 16-bit (0..65535).

#include <string>

#include "ui/CMLDialog.h"

inline constexpr int IDD_PROGRESS = 116;
inline constexpr int IDC_PROGRESS_BAR = 1003;
inline constexpr int IDC_PROGRESS_MESSAGE = 1750;
inline constexpr int IDC_PROGRESS_PERCENT = 5220;

class CProgressDlg : public CMLDialog {
    DECLARE_DYNAMIC(CProgressDlg)
public:
    /// The title's text id (0: no title; -9: the text-only form without a bar).
    explicit CProgressDlg(int nTitleId, CWnd* pParent = nullptr);
    ~CProgressDlg() override;

    bool OnInitDialog() override;
    /// Opens the window modeless; false when it cannot be created.
    bool CreateModeless();
    bool CreateModelessWithRange(int nMax);
    /// The range becomes 0..nMax (cut to 16 bits) unless it is that already.
    void SetRange(int nMax);
    /// Shows the percentage of the position (FormatPercent); the bar moves to it.
    void SetProgress(int nPos);
    /// Moves the bar one step.
    void StepIt();
    /// Lets the window handle what is waiting and shows the bar and the percentage as they
    /// stand (the work goes on in the user-interface thread).
    void PumpMessages() {
        PumpPostedMessages();
        UpdateWindow();
    }
    void DestroyWindow() override;

    /// x = max(p - L, 1) * 100 / max(H - L, 1) in single precision, whole hundreds above 100
    /// taken off, written "%.2f%": position 0 of 0..100 gives "1.00%", 150 gives "50.00%".
    static std::string FormatPercent(int nPos, int nLow, int nHigh);

    int GetLow() const { return m_nLow; }
    int GetHigh() const { return m_nHigh; }
    int GetPos() const { return m_nPos; }

    std::string m_strMessage;   ///< set before the window is created

private:
    class CBar;
    int m_nTitleId;
    bool m_bTextOnly;
    int m_nLow = 0;
    int m_nHigh = 100;
    int m_nStep = 20;
    int m_nPos = 0;
    bool m_bCreated = false;
    std::unique_ptr<IOwnerDrawControl> m_pBar;
};

#pragma once
// CImproveDlg: improves the present timetable without clearing it (template 803). It
// lists what the timetable check finds, then runs the generator again and again in
// improve mode, each pass in a modeless child progress dialog with a budget 1.5 times
// larger (10000 to 1500000), while each pass lowers the check's points, until the check
// finds nothing, a pass brings no gain or the user stops. The
// application's engine parameter text carries each pass's budget; the text from before
// the dialog comes back when it stops.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/CMLDialog.h"

class CPuxDoc;
class CGenerProgressDlg;

inline constexpr int IDD_IMPROVE = 803;
inline constexpr int IDC_IMPROVE_LIST = 1990;
inline constexpr int IDC_IMPROVE_START = 2263;
inline constexpr int IDC_IMPROVE_STOP = 2331;

/// The application's engine parameter text (the generator host's).
std::string GetApplicationEngineText();
void SetApplicationEngineText(const std::string& text);

class CImproveDlg : public CMLDialog {
    DECLARE_DYNAMIC(CImproveDlg)
public:
    CImproveDlg(CPuxDoc* pDoc, std::string strRunParams, CWnd* pParent = nullptr);
    ~CImproveDlg() override;
    bool OnInitDialog() override;
    void OnTimer(int nId) override;
    void OnCancel() override;
    void OnStart();
    void OnStop();
    /// The next pass's budget from the last one: 1.5 times, kept within 10000..1500000.
    static int NextBudget(int nBudget);

    std::string m_strSavedParams;
    std::string m_strRunParams;
    int m_nT2 = 100;
    bool m_bNothingLeft = false;
    bool m_bStopped = false;
    /// The pass window's Stop was clicked: the next tick stops the improvement (the pass window
    /// cannot delete itself from its own button).
    bool m_bStopAsked = false;
    int m_nPasses = 0;
    /// The last pass lowered the check's points no further: the improvement ended there.
    bool m_bNoGain = false;
    /// The check's points per week after the last pass (-1: it told none).
    std::int64_t m_nLastPoints = -1;
    std::unique_ptr<CGenerProgressDlg> m_pChild;

private:
    void FillList();
    void StartPass();
    void DeleteChild();
    CPuxDoc* m_pDoc;
};

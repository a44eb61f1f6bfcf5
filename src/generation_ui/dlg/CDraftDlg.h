#pragma once
// CDraftDlg: the draft-mode panel (template 30757). It lists the school year's draft
// relaxation groups (children indented under their group) and sets the selected ones
// active and strict (1006), active and relaxed (1009) or inactive (1005); 1008 and OK
// end with IDOK, anything else with IDCANCEL. The states live in the year's entries.

#include "ui/CMLDialog.h"

class CRok;
class CDraftZlavaObject;

inline constexpr int IDD_DRAFT = 30757;
inline constexpr int IDC_DRAFT_LIST = 2163;
inline constexpr int IDC_DRAFT_STRICT = 1006;
inline constexpr int IDC_DRAFT_RELAX = 1009;
inline constexpr int IDC_DRAFT_OFF = 1005;
inline constexpr int IDC_DRAFT_GENERATE = 1008;

class CDraftDlg : public CMLDialog {
    DECLARE_DYNAMIC(CDraftDlg)
public:
    explicit CDraftDlg(CRok* pRok, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    /// Applies the state to every selected entry; with none selected, the message "#1633".
    void ApplyToSelection(int nCommand);
    /// Enables the three state commands by the first selected entry.
    void RefreshCommandStates();
    /// The row text of an entry: its name (children indented) and its state in words, "(Off)",
    /// "(Strict)", "(Relaxed)" or "(Strict/Relaxed)" for a group whose members differ.
    static std::string FormatRow(const CDraftZlavaObject& entry);

private:
    void FillRows();
    CRok* m_pRok;
};

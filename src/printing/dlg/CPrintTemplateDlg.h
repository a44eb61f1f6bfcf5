#pragma once
// The print designs dialog of the print preview: the designs of the designs folder, applying
// one to the previewed record or to every record of its kind, new and deleted designs, every
// record back to the standard design, and the school logo switch. Every command acts at once
// on disk and on the records.

#include <string>

#include "ui/CMLDialog.h"

class CRok;
class CRokObject;
class CTlacZostava;

inline constexpr int IDD_PRINT_DESIGNS = 615;
inline constexpr int IDC_DESIGNS_HINT = 1594;
inline constexpr int IDC_DESIGNS_LIST = 2324;
inline constexpr int IDC_DESIGNS_APPLY = 620;
inline constexpr int IDC_DESIGNS_ALL_STANDARD = 1005;
inline constexpr int IDC_DESIGNS_LOGO = 1173;
inline constexpr int IDC_DESIGNS_NEW = 1839;
inline constexpr int IDC_DESIGNS_DELETE = 1837;
inline constexpr int IDC_DESIGNS_EDIT = 1002;
/// What the preview's design editing does, asked before it starts.
inline constexpr const char* kPrintDesignEditText =
    "The design is now edited in the preview: drag an object to move it and its edges or corners to "
    "resize it; a double click or the right mouse button edits the object. Every change is saved "
    "in the design at once.";

class CPrintTemplateDlg : public CMLDialog {
public:
    /// The record previewed (null: the first class), the report whose print kind designs are
    /// assigned for.
    CPrintTemplateDlg(CRok* pRok, CTlacZostava* pReport, CRokObject* pRecord, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    std::string GetSelectedDesignName() const;
    /// The record's design for the report's kind, else the standard design.
    std::string GetCurrentDesignName() const;
    /// -1 stop, 0 this record, 1 every record of its kind.
    int AskApplyScope(const std::string& prompt);
    void FillDesignList();
    void UpdateButtons();
    void OnApply();
    void OnNew();
    void OnDelete();
    void OnAllStandard();
    /// Asks and closes the dialog so that the preview edits the design in use.
    void OnEditInPreview();
    /// The user chose to edit the design in the preview.
    bool EditInPreview() const { return m_bEditInPreview; }
    /// Something changed that the printed pages show.
    bool Changed() const { return m_bChanged; }

private:
    int Kind() const;

    CRok* m_pRok;
    CTlacZostava* m_pReport;
    CRokObject* m_pRecord;
    bool m_bChanged = false;
    bool m_bEditInPreview = false;
};

/// The apply button's caption: "Apply design %1 to %2" filled in.
std::string FormatApplyDesignCaption(const std::string& design, const std::string& record);

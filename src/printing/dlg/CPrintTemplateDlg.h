#pragma once
// The print designs dialog of the print preview: the designs of the designs folder, applying
// one to the previewed record or to every record of its kind, new and deleted designs, every
// record back to the standard design, and the school logo switch. Every command acts at once
// on disk and on the records.

#include <memory>
#include <string>

#include "ui/CMLDialog.h"

class CPrintTemplate;
class CRok;
class CRokObject;
class CTlacZostava;

inline constexpr int IDD_PRINT_DESIGNS = 615;
inline constexpr int IDC_DESIGNS_HINT = 1594;
inline constexpr int IDC_DESIGNS_LIST = 2324;
inline constexpr int IDC_DESIGNS_APPLY = 620;
inline constexpr int IDC_DESIGNS_ALL_STANDARD = 1005;
inline constexpr int IDC_DESIGNS_LOGO = 1173;
inline constexpr int IDC_DESIGNS_LOGO_CHOOSE = 2321;
inline constexpr int IDC_DESIGNS_LOGO_REMOVE = 2322;
inline constexpr int IDC_DESIGNS_NEW = 1839;
inline constexpr int IDC_DESIGNS_DELETE = 1837;
inline constexpr int IDC_DESIGNS_EDIT = 1002;
inline constexpr int IDC_DESIGNS_SAVE = 2157;
inline constexpr int IDC_DESIGNS_SAVE_AS = 1007;
inline constexpr int IDC_DESIGNS_COPY = 1529;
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
    ~CPrintTemplateDlg() override;
    /// The design the preview shows for the record (with its unsaved changes); null: the
    /// selected design is read from its folder when it is saved.
    void SetPreviewDesign(CPrintTemplate* pDesign) { m_pPreviewDesign = pDesign; }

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
    /// Writes the design in use to its file; a design coming with the program is saved under a
    /// new name instead.
    void OnSave();
    /// Writes the design in use under a new name and gives it to the record.
    void OnSaveAs();
    /// Copies the selected design's folder to a new name.
    void OnCopy();
    /// Asks for the school logo's picture file (image files only) and copies it into the general
    /// designs folder as "SchoolLogo.png"; a file that is no readable picture changes nothing.
    void OnChooseLogo();
    /// Deletes the school logo of the general designs folder.
    void OnRemoveLogo();
    /// The logo buttons show while the logo prints.
    void UpdateLogoButtons();
    /// Asks and closes the dialog so that the preview edits the design in use.
    void OnEditInPreview();
    /// The user chose to edit the design in the preview.
    bool EditInPreview() const { return m_bEditInPreview; }
    /// Something changed that the printed pages show.
    bool Changed() const { return m_bChanged; }

private:
    int Kind() const;
    /// Asks for a new design's name; empty when cancelled or refused (the reason shown).
    std::string AskNewDesignName();
    /// The design in use that Save and Save as write: the preview's, else read from its folder.
    CPrintTemplate* DesignToSave();
    void SelectDesign(const std::string& name);

    CRok* m_pRok;
    CTlacZostava* m_pReport;
    CRokObject* m_pRecord;
    bool m_bChanged = false;
    bool m_bEditInPreview = false;
    CPrintTemplate* m_pPreviewDesign = nullptr;
    std::unique_ptr<CPrintTemplate> m_pLoaded;  ///< the selected design read from its folder
};

/// The apply button's caption: "Apply design %1 to %2" filled in.
std::string FormatApplyDesignCaption(const std::string& design, const std::string& record);

/*
 * Lets the user pick a print design by name and assigns, creates, copies, saves or deletes it. A
 * record holds only a design's name per print kind, and an empty name stands for the standard
 * design; the design itself is a folder below the designs folder. The list selection is the shared
 * state: the commands read it back, and UpdateButtons compares it with the record's own design to
 * decide which buttons show. Handlers that change names or folders therefore finish by refilling
 * the list or updating the buttons. m_bChanged collects whether the preview has to be redrawn.
 */
#include "printing/dlg/CPrintTemplateDlg.h"

#include <filesystem>
#include <optional>

#include "core/StringUtil.h"
#include "model/CRok.h"
#include "platform/DialogTemplate.h"
#include "platform/FileChooser.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "printing/CPrintTemplate.h"
#include "printing/render/CTlacZostava.h"
#include "records/CTrieda.h"
#include "ui/CInputDlg.h"

namespace {

// The static is initialised by the lambda on the first call only, so opening the dialog again does
// not register the template twice. The hint and the apply caption are not translated here because
// UpdateButtons writes their final text.
void RegisterPrintDesignsTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_DESIGNS;
        t.m_strCaption = "#3124";
        t.m_controls.push_back(
            {IDC_DESIGNS_HINT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE, {}, CRect(0, 0, 380, 36)});
        t.m_controls.push_back({IDC_DESIGNS_LIST, EControlKind::DropDownList, "", "#3124", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_DESIGNS_APPLY, EControlKind::Button, "#3138", "", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_DESIGNS_ALL_STANDARD, EControlKind::Button, "#4175"});
        t.m_controls.push_back({IDC_DESIGNS_NEW, EControlKind::Button, "#3141"});
        t.m_controls.push_back({IDC_DESIGNS_DELETE, EControlKind::Button, "#3140"});
        t.m_controls.push_back({IDC_DESIGNS_EDIT, EControlKind::Button, "Edit in preview", "", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_DESIGNS_SAVE, EControlKind::Button, "#2577"});
        t.m_controls.push_back({IDC_DESIGNS_SAVE_AS, EControlKind::Button, "Save as", "", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_DESIGNS_COPY, EControlKind::Button, "#3139"});
        t.m_controls.push_back({IDC_DESIGNS_LOGO, EControlKind::Check, "#4171"});
        t.m_controls.push_back({IDC_DESIGNS_LOGO_CHOOSE, EControlKind::Button, "#3105"});
        t.m_controls.push_back({IDC_DESIGNS_LOGO_REMOVE, EControlKind::Button, "#2823", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#1200", "", 0, DCS_DEFAULT});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// The design "Modern" and the record "1.A" give "Apply design Modern to 1.A".
std::string FormatApplyDesignCaption(const std::string& design, const std::string& record) {
    std::string text = "Apply design %1 to %2";
    ReplaceAllText(text, "%1", design);
    ReplaceAllText(text, "%2", record);
    return text;
}

CPrintTemplateDlg::CPrintTemplateDlg(CRok* pRok, CTlacZostava* pReport, CRokObject* pRecord, CWnd* pParent)
    : CMLDialog(IDD_PRINT_DESIGNS, pParent), m_pRok(pRok), m_pReport(pReport), m_pRecord(pRecord) {
    RegisterPrintDesignsTemplate();
    OnCommandHandler(IDC_DESIGNS_LIST, CBN_SELCHANGE, [this] { UpdateButtons(); });
    OnCommandHandler(IDC_DESIGNS_APPLY, BN_CLICKED, [this] { OnApply(); });
    OnCommandHandler(IDC_DESIGNS_NEW, BN_CLICKED, [this] { OnNew(); });
    OnCommandHandler(IDC_DESIGNS_DELETE, BN_CLICKED, [this] { OnDelete(); });
    OnCommandHandler(IDC_DESIGNS_ALL_STANDARD, BN_CLICKED, [this] { OnAllStandard(); });
    OnCommandHandler(IDC_DESIGNS_EDIT, BN_CLICKED, [this] { OnEditInPreview(); });
    OnCommandHandler(IDC_DESIGNS_SAVE, BN_CLICKED, [this] { OnSave(); });
    OnCommandHandler(IDC_DESIGNS_SAVE_AS, BN_CLICKED, [this] { OnSaveAs(); });
    OnCommandHandler(IDC_DESIGNS_COPY, BN_CLICKED, [this] { OnCopy(); });
    // The switch writes to the report on the click, not on OK, and the logo buttons are updated
    // last because they read the check box.
    OnCommandHandler(IDC_DESIGNS_LOGO, BN_CLICKED, [this] {
        if (m_pReport) m_pReport->m_bPrintLogo = IsDlgButtonChecked(IDC_DESIGNS_LOGO) != 0;
        m_bChanged = true;
        UpdateLogoButtons();
    });
    OnCommandHandler(IDC_DESIGNS_LOGO_CHOOSE, BN_CLICKED, [this] { OnChooseLogo(); });
    OnCommandHandler(IDC_DESIGNS_LOGO_REMOVE, BN_CLICKED, [this] { OnRemoveLogo(); });
}

// Defined here, where CPrintTemplate is a complete type: the unique_ptr in m_pLoaded needs that to
// delete the design, and the header only declares the class.
CPrintTemplateDlg::~CPrintTemplateDlg() = default;

// Part of the key under which a record keeps its design name; 0 without a report.
int CPrintTemplateDlg::Kind() const { return m_pReport ? m_pReport->m_nTyp : 0; }

bool CPrintTemplateDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    std::error_code ec;
    // strDesigns is joined without a separator, so it has to end with one. A failure to create the
    // folder is ignored here.
    if (!PrintDesignFolders().strDesigns.empty())
        std::filesystem::create_directories(PrintDesignFolders().strDesigns + "general", ec);
    // Must come before FillDesignList, which reads the record's design. With no record and no
    // classes m_pRecord stays null, and AskApplyScope then refuses to assign a design.
    if (!m_pRecord && m_pRok && !m_pRok->m_lstTriedy.IsEmpty()) m_pRecord = *m_pRok->m_lstTriedy.begin();
    CheckDlgButton(IDC_DESIGNS_LOGO, m_pReport && m_pReport->m_bPrintLogo ? 1 : 0);
    FillDesignList();
    UpdateLogoButtons();
    return bResult;
}

// Empty when the list is missing or nothing is selected; the callers use that as "no design".
std::string CPrintTemplateDlg::GetSelectedDesignName() const {
    const CDialogControl* pList = GetDlgItem(IDC_DESIGNS_LIST);
    if (!pList || pList->GetCurSel() < 0) return {};
    return pList->GetLBText(pList->GetCurSel());
}

// Turns the stored empty name into the visible name of the standard design, so that the result can
// be compared with a list entry.
std::string CPrintTemplateDlg::GetCurrentDesignName() const {
    const std::string name = m_pRecord ? m_pRecord->GetPrintDesignName(Kind()) : std::string();
    return name.empty() ? std::string(kStandardDesignName) : name;
}

void CPrintTemplateDlg::FillDesignList() {
    CDialogControl* pList = GetDlgItem(IDC_DESIGNS_LIST);
    if (!pList) return;
    pList->ResetContent();
    pList->AddString(kStandardDesignName);
    // Entry 0 is the standard design added above. It stays selected when the record's design is no
    // longer among the listed ones.
    int nSelect = 0;
    for (const std::string& name : ListPrintDesigns()) {
        const int n = pList->AddString(name);
        if (name == GetCurrentDesignName()) nSelect = n;
    }
    pList->SetCurSel(nSelect);
    UpdateButtons();
}

// Apply and the four editing buttons exclude each other. If the record uses "Blue" and "Blue" is
// selected, bApply is false: Apply hides, and Delete, Edit, Save and Save as show. Selecting "Red"
// brings Apply back and hides those four. With the standard design both used and selected, neither
// group shows. Without a record Apply stays visible under its general caption.
void CPrintTemplateDlg::UpdateButtons() {
    const std::string selected = GetSelectedDesignName();
    bool bApply = true;
    std::string caption = TranslateText("#3138");
    if (m_pRecord) {
        const std::string current = m_pRecord->GetPrintDesignName(Kind());
        // An empty stored name means the standard design, so it is compared with that name and not
        // with the selection directly.
        bApply = current.empty() ? selected != kStandardDesignName : current != selected;
        if (bApply) caption = FormatApplyDesignCaption(selected, m_pRecord->GetName());
    }
    if (CDialogControl* p = GetDlgItem(IDC_DESIGNS_APPLY)) {
        p->ShowWindow(bApply ? SW_SHOW : SW_HIDE);
        p->SetWindowText(caption);
    }
    for (const int nId : {IDC_DESIGNS_DELETE, IDC_DESIGNS_EDIT, IDC_DESIGNS_SAVE, IDC_DESIGNS_SAVE_AS})
        if (CDialogControl* p = GetDlgItem(nId))
            p->ShowWindow(!bApply && selected != kStandardDesignName ? SW_SHOW : SW_HIDE);
    if (CDialogControl* p = GetDlgItem(IDC_DESIGNS_COPY)) p->EnableWindow(!selected.empty());
    std::string hint;
    if (GetCurrentDesignName() != selected)
        hint = "If you want to change the design, please press the Apply button bellow:";
    else
        hint = FormatTranslated(TranslateText("#4176"), m_pRecord ? m_pRecord->GetName() : std::string());
    SetDlgItemText(IDC_DESIGNS_HINT, hint);
}

// Any result but -1 guarantees that m_pRecord is not null; OnApply and OnNew rely on this when
// they use the record without a check.
int CPrintTemplateDlg::AskApplyScope(const std::string& prompt) {
    if (!m_pRecord) {
        AfxMessageBox("There are no classes in your timetable. Please input some classes before printing.");
        return -1;
    }
    const std::vector<CRokObject*> all = PrintDesignKindRecords(*m_pRecord);
    // The second choice is labelled with the range of records it covers, the first and last name
    // joined by " ... "; for classes a fixed translated text replaces it.
    std::string option = all.empty() ? m_pRecord->GetName() : all.front()->GetName() + " ... " + all.back()->GetName();
    if (dynamic_cast<CTrieda*>(m_pRecord)) option = TranslateText("#1868");
    int nResult = 0;
    CInputRadioDlg dlg(&nResult, prompt, m_pRecord->GetName(), option, this);
    if (dlg.DoModal() != IDOK) return -1;
    return nResult;
}

void CPrintTemplateDlg::OnApply() {
    const std::string name = GetSelectedDesignName();
    const int nScope = AskApplyScope(TranslateText("#3156"));
    if (nScope == -1) return;
    // The standard design is stored as an empty name, the form that GetCurrentDesignName and
    // UpdateButtons expect.
    const std::string stored = name == kStandardDesignName ? std::string() : name;
    if (nScope == 0)
        m_pRecord->SetPrintDesignName(Kind(), stored);
    else
        for (CRokObject* p : PrintDesignKindRecords(*m_pRecord)) p->SetPrintDesignName(Kind(), stored);
    // The report takes over what the design needs: a school logo object switches logo printing on,
    // though a design without one does not switch it off, and the colour setting is copied either
    // way. When no design is loaded, both settings stay as they are.
    if (const std::unique_ptr<CPrintTemplate> pDesign = LoadPrintDesignQuietly(stored)) {
        for (const auto& pObj : pDesign->m_objects)
            if (pObj->m_text == kDesignSchoolLogo && m_pReport) m_pReport->m_bPrintLogo = true;
        if (m_pReport) m_pReport->m_bPrintFarebne = pDesign->m_bPrintFarebne;
    }
    // The check box has to follow the report first, since UpdateLogoButtons looks at the box and
    // not at the report.
    CheckDlgButton(IDC_DESIGNS_LOGO, m_pReport && m_pReport->m_bPrintLogo ? 1 : 0);
    UpdateLogoButtons();
    m_bChanged = true;
    UpdateButtons();
}

std::string CPrintTemplateDlg::AskNewDesignName() {
    std::string name;
    CInputDlg ask(&name, TranslateText("#3152"), this);
    if (ask.DoModal() != IDOK) return {};
    // Trimmed before the check, so that the name tested is the same one that becomes the folder
    // name.
    TrimSpaces(name);
    // The refusal is a text key and needs translating; an empty one means that the name is
    // accepted.
    if (const std::string refusal = CheckNewPrintDesignName(name); !refusal.empty()) {
        AfxMessageBox(TranslateText(refusal));
        return {};
    }
    return name;
}

// A name that is not in the list leaves the selection alone. The buttons are updated after the
// selection because they read it back from the list.
void CPrintTemplateDlg::SelectDesign(const std::string& name) {
    if (CDialogControl* pList = GetDlgItem(IDC_DESIGNS_LIST))
        for (int i = 0; i < pList->GetCount(); ++i)
            if (pList->GetLBText(i) == name) pList->SetCurSel(i);
    UpdateButtons();
}

// Returns a design that the caller must not delete: it belongs either to whoever set the preview
// design or to m_pLoaded. The preview's design wins when its name is the selected one, because it
// carries the unsaved changes. Null means there is nothing to save: silently for the standard
// design or no selection, with a message when the file could not be loaded.
CPrintTemplate* CPrintTemplateDlg::DesignToSave() {
    const std::string selected = GetSelectedDesignName();
    if (selected.empty() || selected == kStandardDesignName) return nullptr;
    if (m_pPreviewDesign && m_pPreviewDesign->m_strName == selected) return m_pPreviewDesign;
    // The loaded design is kept between calls and read again only when another name is selected.
    // Replacing it ends the life of the pointer returned earlier.
    if (!m_pLoaded || m_pLoaded->m_strName != selected) {
        m_pLoaded = LoadPrintDesignQuietly(selected);
        if (m_pLoaded) m_pLoaded->m_pRok = m_pRok;
    }
    if (!m_pLoaded)
        AfxMessageBox("Cannot open file: " + PrintDesignFolders().strDesigns + selected + "/def.xml", MB_ICONERROR);
    return m_pLoaded.get();
}

void CPrintTemplateDlg::OnSave() {
    CPrintTemplate* pDesign = DesignToSave();
    if (!pDesign) return;
    // The folder of a design that comes with the program is not written, so the user is told and
    // led on to saving under a new name.
    if (IsBuiltInPrintDesignName(pDesign->m_strName)) {
        AfxMessageBox(TranslateText("#3173"));
        OnSaveAs();
        return;
    }
    std::string error;
    if (!pDesign->WritePrintDesignXml(&error)) {
        AfxMessageBox(error, MB_ICONERROR);
        return;
    }
    // Reached only after a successful write; after an error the design still counts as modified.
    pDesign->m_bModified = false;
}

void CPrintTemplateDlg::OnSaveAs() {
    CPrintTemplate* pDesign = DesignToSave();
    if (!pDesign) return;
    const std::string name = AskNewDesignName();
    if (name.empty()) return;
    std::string error;
    if (!SavePrintDesignAs(*pDesign, name, &error)) {
        AfxMessageBox(error, MB_ICONERROR);
        return;
    }
    // The record prints with the new design from now on.
    if (m_pRecord) m_pRecord->SetPrintDesignName(Kind(), name);
    m_bChanged = true;
    // The record already has the new name at this point, so refilling the list also selects the
    // new design.
    FillDesignList();
}

// Only the folder is copied and no record is given the new name, so the printed pages stay the
// same and m_bChanged is not set.
void CPrintTemplateDlg::OnCopy() {
    const std::string selected = GetSelectedDesignName();
    if (selected.empty()) return;
    if (selected == kStandardDesignName) {
        AfxMessageBox("Sorry, it is not possible to copy standard design");
        return;
    }
    const std::string name = AskNewDesignName();
    if (name.empty()) return;
    std::string error;
    if (!CopyPrintDesignFolder(selected, name, &error)) {
        AfxMessageBox(error, MB_ICONERROR);
        return;
    }
    // Refilling selects the record's own design, so the copy has to be selected afterwards. As the
    // record does not use it yet, UpdateButtons then offers Apply for it.
    FillDesignList();
    SelectDesign(name);
}

// Both questions come before anything is created, so cancelling either leaves no folder behind.
// Records get the name only after the design file was written; a failed write leaves their designs
// unchanged.
void CPrintTemplateDlg::OnNew() {
    const std::string name = AskNewDesignName();
    if (name.empty()) return;
    const int nScope = AskApplyScope(TranslateText("#3156"));
    if (nScope == -1) return;
    CPrintTemplate design;
    design.m_pRok = m_pRok;
    design.m_strName = name;
    design.AddDefaultObjects();
    std::error_code ec;
    // The error code is not looked at here: without the folder the write below fails and shows its
    // own message.
    std::filesystem::create_directories(PrintDesignFolders().strDesigns + name, ec);
    std::string error;
    if (!design.WritePrintDesignXml(&error)) {
        AfxMessageBox(error, MB_ICONERROR);
        return;
    }
    if (nScope == 0)
        m_pRecord->SetPrintDesignName(Kind(), name);
    else
        for (CRokObject* p : PrintDesignKindRecords(*m_pRecord)) p->SetPrintDesignName(Kind(), name);
    m_bChanged = true;
    FillDesignList();
}

void CPrintTemplateDlg::OnDelete() {
    const std::string name = GetSelectedDesignName();
    if (name.empty()) return;
    if (name == kStandardDesignName) {
        AfxMessageBox("Sorry, it is not possible to Edit/delete standard design");
        return;
    }
    if (AfxMessageBox(FormatTranslated(TranslateText("#3126"), name), MB_YESNOCANCEL) != IDYES) return;
    // The records give up the name before the folder goes, so that they do not refer to a design
    // that is being removed.
    if (m_pRok) ClearPrintDesignName(*m_pRok, name);
    std::error_code ec;
    std::filesystem::remove_all(PrintDesignFolders().strDesigns + name, ec);
    m_bChanged = true;
    FillDesignList();
}

// The empty name passed to ClearPrintDesignName stands for all designs, not for one. The folders
// stay on disk, so the list keeps its entries and only the selection moves to entry 0, the
// standard design.
void CPrintTemplateDlg::OnAllStandard() {
    if (AfxMessageBox(TranslateText("#3192") + "?", MB_YESNOCANCEL) != IDYES) return;
    if (m_pRok) ClearPrintDesignName(*m_pRok, {});
    m_bChanged = true;
    if (CDialogControl* pList = GetDlgItem(IDC_DESIGNS_LIST)) pList->SetCurSel(0);
    UpdateButtons();
}

void CPrintTemplateDlg::OnOK() {
    if (m_pReport) m_pReport->m_bPrintLogo = IsDlgButtonChecked(IDC_DESIGNS_LOGO) != 0;
    EndDialog(IDOK);
}

namespace {
// Empty when there is no designs folder; the callers test for that before they touch the disk.
std::string PrintDesignsSchoolLogoFile() {
    const std::string folder = PrintDesignFolders().strDesigns;
    return folder.empty() ? std::string() : folder + "general/SchoolLogo.png";
}
}  // namespace

// Depends on the check box and on the disk, so it has to run after a change to either. Remove is
// enabled only while the logo file exists.
void CPrintTemplateDlg::UpdateLogoButtons() {
    const bool bShown = IsDlgButtonChecked(IDC_DESIGNS_LOGO) != 0;
    std::error_code ec;
    const std::string logo = PrintDesignsSchoolLogoFile();
    for (const int nId : {IDC_DESIGNS_LOGO_CHOOSE, IDC_DESIGNS_LOGO_REMOVE})
        if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(bShown ? SW_SHOW : SW_HIDE);
    if (CDialogControl* p = GetDlgItem(IDC_DESIGNS_LOGO_REMOVE))
        p->EnableWindow(!logo.empty() && std::filesystem::exists(logo, ec));
}

void CPrintTemplateDlg::OnChooseLogo() {
    const std::string logo = PrintDesignsSchoolLogoFile();
    if (logo.empty()) return;
    const std::optional<std::string> path =
        AskOpenFileName(TranslateText("#4171"), {}, "Pictures (*.png *.jpg *.jpeg *.bmp *.gif)");
    if (!path || path->empty()) return;
    if (!IsPrintDesignPictureFile(*path)) {
        AfxMessageBox("The file cannot be read as a picture (PNG, JPEG, BMP or GIF): " + *path, MB_ICONERROR);
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(logo).parent_path(), ec);
    // A file chosen from the folder itself is the logo already.
    if (!std::filesystem::equivalent(*path, logo, ec)) {
        // A separate error code, because ec can already hold an error: when there is no logo yet,
        // the comparison fails, counts as "not the same file", and the copy must still go ahead.
        std::error_code copyError;
        std::filesystem::copy_file(*path, logo, std::filesystem::copy_options::overwrite_existing, copyError);
        if (copyError) {
            AfxMessageBox("Cannot open file: " + logo, MB_ICONERROR);
            return;
        }
    }
    m_bChanged = true;
    UpdateLogoButtons();
}

void CPrintTemplateDlg::OnRemoveLogo() {
    const std::string logo = PrintDesignsSchoolLogoFile();
    std::error_code ec;
    if (logo.empty() || !std::filesystem::exists(logo, ec)) return;
    // remove also returns false without an error when the file has vanished since the check above,
    // so both results are tested.
    if (!std::filesystem::remove(logo, ec) || ec) {
        AfxMessageBox("Cannot delete file: " + logo, MB_ICONERROR);
        return;
    }
    m_bChanged = true;
    UpdateLogoButtons();
}

// Closes with IDOK like the normal button; the caller tells the two apart by EditInPreview.
// Cancelling the message keeps the dialog open.
void CPrintTemplateDlg::OnEditInPreview() {
    if (AfxMessageBox(kPrintDesignEditText, MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL) return;
    m_bEditInPreview = true;
    EndDialog(IDOK);
}

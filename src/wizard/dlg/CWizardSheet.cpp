/*
 * Builds and runs the wizard that edits a document's school year, either as the full sequence of
 * pages or as the four record lists alone. RunWizardSheet creates the sheet, whose constructor
 * makes the pages for the mode and adds them in order, then runs it modally and reports whether
 * anything changed. Button handlers on the pages reach the sheet through GetPuxSheet to switch
 * lists or to end the wizard. The sheet's own bottom buttons depend on which page is active, which
 * PlaceOfActivePage expresses as a position in the full sequence, whatever the mode.
 */
#include "wizard/dlg/CWizardSheet.h"

#include <string>

#include "document/CPuxDoc.h"
#include "exchange/CPastedTableImport.h"
#include "exchange/dlg/CImportClipboard.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "ui/CPopupMenu.h"
#include "ui/DialogServices.h"
#include "ui/HelpLinks.h"
#include "wizard/dlg/CWizardTypPuxvrhuOtazky.h"
#include "wizard/dlg/CWizardZaklUdaje.h"

IMPLEMENT_DYNAMIC(CWizardRecordPage, CPuxPage)
IMPLEMENT_DYNAMIC(CWizardGener, CPuxPage)
IMPLEMENT_DYNAMIC(CWizardSheet, CPuxSheet)

void RegisterRecordPageTemplates();

namespace {

// The static's initialiser runs on the first call only, so creating further generate pages does
// not register the template again. The last number of a control entry names the group box it
// belongs to.
void RegisterGenerTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_WIZARD_GENER;
        t.m_strCaption = "#6466";
        constexpr int kImports = 19001;
        constexpr int kRun = 19002;
        constexpr int kHelp = 19003;
        t.m_controls = {
            {IDC_WIZARD_GENER_TEXT, EControlKind::Static, "#1126"},
            {kImports, EControlKind::GroupBox, "#4238"},
            {IDC_WIZARD_GENER_IMPORT_LESSONS, EControlKind::Button, "#4236", "", kImports},
            {IDC_WIZARD_GENER_IMPORT_REQUESTS, EControlKind::Button, "#4237", "", kImports, DCS_SAMEROW},
            {kRun, EControlKind::GroupBox, "#4239"},
            {IDC_WIZARD_GENER_TEST, EControlKind::Button, "#2047", "", kRun},
            {IDC_WIZARD_GENER_GENERATE, EControlKind::Button, "#1125", "", kRun, DCS_SAMEROW},
            {kHelp, EControlKind::GroupBox, "#3050"},
            {IDC_WIZARD_GENER_HELP, EControlKind::Button, "#3050", "", kHelp},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// The clipboard import of course requests is not built yet: the user is told so.
void TellImportMissing() { tyvBox(TranslateText("#4390"), "", MB_OK | MB_ICONINFORMATION); }

}  // namespace

// --- the record pages ----------------------------------------------------------------------------

CWizardRecordPage::CWizardRecordPage(int nKind, int nCaptionId) : CPuxPage(TemplateOfKind(nKind), nCaptionId, nKind) {
    // The base constructor has received just the template's number; the template must be
    // registered before the page's window is created from it.
    RegisterRecordPageTemplates();
    OnCommandHandler(IDC_RECORDLIST_ADD, BN_CLICKED, [this] { OnAdd(); });
    OnCommandHandler(IDC_RECORDLIST_EDIT, BN_CLICKED, [this] { OnEdit(); });
    OnCommandHandler(IDC_RECORDLIST_DELETE, BN_CLICKED, [this] { OnDelete(); });
    OnCommandHandler(IDC_RECORDLIST_CONSTRAINTS, BN_CLICKED, [this] { OnConstraints(); });
    OnCommandHandler(IDC_RECORDLIST_TIMEOFF, BN_CLICKED, [this] { OnTimeOff(); });
    OnCommandHandler(IDC_RECORDLIST_LESSONS, BN_CLICKED, [this] { OnLessons(); });
    // The divisions button and the remove-rooms button share the id 1005, so each handler is
    // registered only on the page of its kind. Registered without the check, a click on one page
    // could run the other page's action.
    if (nKind == kPuxPageClasses) OnCommandHandler(IDC_RECORDLIST_DIVISIONS, BN_CLICKED, [this] { OnDivisions(); });
    if (nKind == kPuxPageRooms) {
        OnCommandHandler(IDC_RECORDLIST_REMOVE_ROOMS, BN_CLICKED, [this] { OnRemoveAllRooms(); });
        OnCommandHandler(IDC_RECORDLIST_CLASS_ROOMS, BN_CLICKED, [this] { OnCreateClassRooms(); });
    }
    OnCommandHandler(IDC_RECORDLIST_UP, BN_CLICKED, [this] { OnMove(-1); });
    OnCommandHandler(IDC_RECORDLIST_DOWN, BN_CLICKED, [this] { OnMove(1); });
    OnCommandHandler(IDC_RECORDLIST_LOCK_SORT, BN_CLICKED, [this] { OnLockSort(); });
    OnCommandHandler(IDC_RECORDLIST_CANCEL_SORT, BN_CLICKED, [this] { OnCancelSort(); });
    const std::pair<int, int> navigation[] = {{IDC_RECORDLIST_GO_SUBJECTS, kPuxPageSubjects},
                                              {IDC_RECORDLIST_GO_CLASSES, kPuxPageClasses},
                                              {IDC_RECORDLIST_GO_ROOMS, kPuxPageRooms},
                                              {IDC_RECORDLIST_GO_TEACHERS, kPuxPageTeachers}};
    // The handler outlives this loop and the array, so it stores its own copy of the target kind.
    // The capture is written with an initialiser because C++17 does not allow a structured binding
    // to be captured directly.
    for (const auto& [nId, nGo] : navigation)
        OnCommandHandler(nId, BN_CLICKED, [this, nGo = nGo] {
            if (CPuxSheet* pSheet = GetPuxSheet()) pSheet->ShowRecordKind(nGo);
        });
    OnCommandHandler(IDC_RECORDLIST_LIST, LVN_ITEMCHANGED, [this] { UpdateSelectionButtons(); });
    // A heading click sorted the rows: the keys are kept in the document, each list its own.
    OnCommandHandler(IDC_RECORDLIST_LIST, LVN_ENDSCROLL, [this] {
        if (CPuxDoc* pDoc = GetDocument(); pDoc && SortSlotOfKind(m_nKind) >= 0)
            pDoc->SetListSortOrder(m_list.m_sortKeys, SortSlotOfKind(m_nKind));
        ShowSortButtons();
        UpdateSelectionButtons();
    });
    // A double click opens the row's lessons; on the rooms list it edits the room.
    OnCommandHandler(IDC_RECORDLIST_LIST, NM_DBLCLK, [this] {
        // A negative item means that the double click hit no row, so there is no record to open.
        if (m_list.GetNotifyItem() < 0) return;
        if (m_nKind == kPuxPageRooms)
            OnEdit();
        else
            OnLessons();
    });
    OnCommandHandler(IDC_RECORDLIST_LIST, NM_RCLICK, [this] {
        CPopupMenu menu;
        menu.AddCommand(1, "#2672");
        // The menu opens at the list's top left corner, not at the mouse pointer.
        const CRect rect = GetDlgItem(IDC_RECORDLIST_LIST)->GetWindowRect();
        CPoint screen(rect.left, rect.top);
        ClientToScreen(screen);
        const CPopupMenuItem* pChosen = menu.Track(this, screen.x, screen.y);
        if (pChosen && pChosen->m_nValue == 1) OnExport();
    });
}

bool CWizardRecordPage::OnInitDialog() {
    CPuxPage::OnInitDialog();
    // The navigation button of the page's own list shows where the user is.
    const int nOwn[] = {IDC_RECORDLIST_GO_SUBJECTS, IDC_RECORDLIST_GO_CLASSES, IDC_RECORDLIST_GO_ROOMS,
                        IDC_RECORDLIST_GO_TEACHERS};
    // The array is indexed by the page kind and must stay in the order of the kinds 0 to 3: the
    // rooms page has kind 2 and disables the third entry, its own button. A kind outside that
    // range must not reach this class.
    if (CDialogControl* p = GetDlgItem(nOwn[m_nKind])) p->EnableWindow(false);
    SetupRecordPage();
    return true;
}

// Only the rooms page has work to do here, since its edits may have changed the rooms the year's
// caches are built from. Returning true lets the user leave the page.
bool CWizardRecordPage::OnKillActive() {
    if (m_nKind == kPuxPageRooms)
        if (CRok* pRok = GetRok()) pRok->RebuildUcebnaCaches();
    return true;
}

// Ending the sheet from the rooms page needs the same rebuild as leaving it; the returned value
// has no use here.
void CWizardRecordPage::OnSheetOK() { OnKillActive(); }

void CWizardRecordPage::OnSheetCancel() { OnKillActive(); }

// --- the generate page ---------------------------------------------------------------------------

CWizardGener::CWizardGener() : CPuxPage(IDD_WIZARD_GENER, 63239, kPuxPageGenerate) {
    RegisterGenerTemplate();
    // Ends the sheet with IDOK before posting the command, so the main window is not asked to
    // generate or test ahead of the wizard's closing. The lambda holds nothing but the page
    // pointer, so both button handlers can keep a copy of it.
    const auto leaveAndPost = [this](int nCommand) {
        if (CPuxSheet* pSheet = GetPuxSheet()) pSheet->EndDialog(IDOK);
        PostMainWindowCommand(nCommand);
    };
    OnCommandHandler(IDC_WIZARD_GENER_GENERATE, BN_CLICKED, [leaveAndPost] { leaveAndPost(kWizardGenerateCommand); });
    OnCommandHandler(IDC_WIZARD_GENER_TEST, BN_CLICKED, [leaveAndPost] { leaveAndPost(kWizardTestCommand); });
    OnCommandHandler(IDC_WIZARD_GENER_IMPORT_LESSONS, BN_CLICKED, [this] {
        // The year is marked as changed only when there is a year and the import reports success;
        // a cancelled import leaves the flag alone.
        if (CRok* pRok = GetRok(); pRok && RunClipboardImport(*pRok, PastedKindLesson, this)) NoteChanged();
    });
    OnCommandHandler(IDC_WIZARD_GENER_IMPORT_REQUESTS, BN_CLICKED, [] { TellImportMissing(); });
    OnCommandHandler(IDC_WIZARD_GENER_HELP, BN_CLICKED, [] { OpenHelpLink("?wizardgenerate"); });
}

bool CWizardGener::OnSetActive() {
    CPuxPage::OnSetActive();
    // Must follow the base call, which sets Back and Next in mode 0; this is the last page, so
    // Finish takes the place of Next.
    if (CPuxSheet* pSheet = GetPuxSheet()) pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return true;
}

// --- the sheet -----------------------------------------------------------------------------------

CWizardSheet::CWizardSheet(CRok* pRok, int nCaptionId, CPuxDoc* pDoc, int nStartKind, int nMode)
    : CPuxSheet(pRok, nCaptionId, nMode) {
    SetDocument(pDoc);
    SetWizardMode();
    m_nRecordKind = nStartKind;
    // Both pages take the document by reference, so without one they stay null and the sheet
    // starts with the record lists.
    if (nMode == kPuxSheetNewTimetable && pDoc) {
        // The basic-data page and the questions page (mode 0 positions 0 and 1), added below
        // before the subjects page.
        m_pZaklUdaje = new CWizardZaklUdaje(*pDoc, kPuxSheetNewTimetable);
        m_pOtazky = new CWizardTypPuxvrhuOtazky(*pDoc);
    }
    m_pPredmety = new CWizardPredmety;
    m_pTriedy = new CWizardTriedy;
    m_pUcebne = new CWizardUcebne;
    m_pUcitelia = new CWizardUcitelia;
    if (nMode == kPuxSheetNewTimetable) m_pGener = new CWizardGener;
    // The order of this list is the order of the pages in the sheet, and null entries are skipped.
    // The casts are needed because the elements of a braced list in a range-for must all have one
    // type, and the members have different ones.
    for (CPuxPage* pPage :
         {m_pZaklUdaje, m_pOtazky, static_cast<CPuxPage*>(m_pPredmety), static_cast<CPuxPage*>(m_pTriedy),
          static_cast<CPuxPage*>(m_pUcebne), static_cast<CPuxPage*>(m_pUcitelia), static_cast<CPuxPage*>(m_pGener)})
        if (pPage) AddPuxPage(pPage);
    // Looks the page up by kind, not by position, so the start does not depend on which pages come
    // before it. Mode 0 sets no start page here.
    if (nMode != kPuxSheetNewTimetable) SetStartPage(GetPageIndex(FindRecordPage(nStartKind)));
    // The three bottom buttons: help, save under a new name, import from the clipboard.
    AddSheetButton({IDC_WIZARD_HELP, EControlKind::Button, "#3050"});
    AddSheetButton({IDC_WIZARD_SAVE, EControlKind::Button, "#6465"});
    AddSheetButton({IDC_WIZARD_IMPORT, EControlKind::Button, "#2792"});
    OnCommandHandler(IDC_WIZARD_HELP, BN_CLICKED, [this] { OnHelpButton(); });
    OnCommandHandler(IDC_WIZARD_SAVE, BN_CLICKED, [this] { OnSaveAsButton(); });
    OnCommandHandler(IDC_WIZARD_IMPORT, BN_CLICKED, [this] { OnImportButton(); });
}

// The sheet owns its pages. Those the mode did not create are null, and deleting null does
// nothing.
CWizardSheet::~CWizardSheet() {
    delete m_pZaklUdaje;
    delete m_pOtazky;
    delete m_pPredmety;
    delete m_pTriedy;
    delete m_pUcebne;
    delete m_pUcitelia;
    delete m_pGener;
}

bool CWizardSheet::OnInitDialog() {
    CPuxSheet::OnInitDialog();
    // The buttons were added with text ids as their captions; each caption is read back and
    // replaced by its translation.
    for (int nId : {IDC_WIZARD_HELP, IDC_WIZARD_SAVE, IDC_WIZARD_IMPORT})
        if (CDialogControl* p = GetDlgItem(nId)) p->SetWindowText(TranslateText(p->GetWindowText()));
    // In mode 1 the user moves between lists with the navigation buttons on the pages, so the step
    // buttons are hidden instead of being given texts.
    if (m_nMode == kPuxSheetRecords) {
        for (int nId : {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH})
            if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(SW_HIDE);
    } else {
        SetDlgItemText(ID_WIZNEXT, TranslateText("#3025"));
        SetDlgItemText(ID_WIZBACK, TranslateText("#3024"));
        SetDlgItemText(ID_WIZFINISH, TranslateText("#6467"));
    }
    UpdateTitles();
    SetDlgItemText(IDCANCEL, TranslateText("#1200"));
    // Called directly so that the bottom buttons are right from the start, without waiting for a
    // page's posted activation message.
    OnPageActivated();
    return true;
}

// Compares the active page with the members in full-wizard order, not with its index in the sheet.
// In mode 1 the subjects page has index 0 but place 2, so the same places serve both modes.
// Without an active page the null members must not match, hence the check of pPage.
int CWizardSheet::PlaceOfActivePage() const {
    const CSheetPage* pPage = GetActivePage();
    const CSheetPage* const pages[] = {m_pZaklUdaje, m_pOtazky,   m_pPredmety, m_pTriedy,
                                       m_pUcebne,    m_pUcitelia, m_pGener};
    for (int i = 0; i < 7; ++i)
        if (pPage && pages[i] == pPage) return i;
    return -1;
}

void CWizardSheet::OnPageActivated() {
    // Places 0 and 1 are the basic data and the questions; they hide the buttons, as does -1 when
    // no page is active.
    const bool bShow = m_nMode != kPuxSheetNewTimetable || PlaceOfActivePage() > 1;
    for (int nId : {IDC_WIZARD_HELP, IDC_WIZARD_SAVE, IDC_WIZARD_IMPORT})
        if (CDialogControl* p = GetDlgItem(nId)) p->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

const char* CWizardSheet::HelpTopic(int nPlace) {
    static const char* const kTopics[] = {"",           "basic_data", "subjects",      "classes",
                                          "classrooms", "teachers",   "wizardgenerate"};
    // The range check keeps the index inside the table and turns -1 into an empty topic. Place 2,
    // for example, gives "subjects".
    return nPlace >= 1 && nPlace <= 6 ? kTopics[nPlace] : "";
}

void CWizardSheet::OnHelpButton() { OpenHelpLink(std::string("?") + HelpTopic(PlaceOfActivePage())); }

void CWizardSheet::OnImportButton() {
    // The record list shown gives the kind of the pasted lines; other pages the first kind.
    constexpr int kKindOfList[] = {PastedKindSubject, PastedKindClass, PastedKindRoom, PastedKindTeacher};
    const auto* pShown = dynamic_cast<const CPuxPage*>(GetActivePage());
    const int nList = pShown ? pShown->GetKind() : kPuxPageNoList;
    // The table is indexed by list kind, so the range is checked first: the generate page, with
    // kind 4, passes -1 instead of reading past the end.
    const int nKind = nList >= kPuxPageSubjects && nList <= kPuxPageTeachers ? kKindOfList[nList] : -1;
    if (!m_pRok || !RunClipboardImport(*m_pRok, nKind, this)) return;
    NoteChanged();
    // All four lists are refilled, not just the one shown, so that none keeps rows from before the
    // import. Pages not created yet are skipped; they fill their rows when they are initialised.
    for (int nPage = kPuxPageSubjects; nPage <= kPuxPageTeachers; ++nPage)
        if (CPuxPage* pPage = FindRecordPage(nPage); pPage && pPage->IsPageCreated()) pPage->FillList();
}

void CWizardSheet::OnSaveAsButton() {
    if (m_pDoc) m_pDoc->DoFileSaveAs({});
}

// --- the sheet's part of CPuxSheet ---------------------------------------------------------------

bool RunWizardSheet(CPuxDoc& doc, int nMode, int nKind, CObject* pPreselect, int* pnEnd) {
    // Set before the early return, so the caller gets a defined result even when the document has
    // no year and no sheet is run.
    if (pnEnd) *pnEnd = IDCANCEL;
    if (!doc.m_pRok) return false;
    CWizardSheet sheet(doc.m_pRok, nMode == kPuxSheetNewTimetable ? 62478 : 62477, &doc, nKind, nMode);
    // Must be set before DoModal, because the list pages fill their rows and look for this record
    // while the sheet runs.
    sheet.m_pPreselect = pPreselect;
    const int nEnd = static_cast<int>(sheet.DoModal());
    if (pnEnd) *pnEnd = nEnd;
    // The answer does not depend on how the sheet ended: edits are written at once, so a sheet
    // closed with IDCANCEL can still have changed the year.
    return sheet.Changed();
}

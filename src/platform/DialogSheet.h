#pragma once
// Property sheets and wizards: one window that shows one page at a time. Each page is a
// dialog of its own on its own template (control ids may repeat between pages), opened
// without a window of its own the first time it is shown and kept open until the sheet
// ends. A plain sheet shows a tab per page and OK / Cancel; a wizard shows no tabs and
// Back / Next / Finish / Cancel, which the pages set (SetWizardButtons). The sheet's own
// buttons are controls of the sheet's dialog; a derived sheet may add more of them
// (AddSheetButton), shown at the bottom left. Headless, the scripted runner hands the
// actions on the shown page's controls (and keys) to the page; the Qt back-end embeds the
// page's window in the sheet's window.

#include <string>
#include <vector>

#include "platform/Dialog.h"

/// The sheet's own buttons (the framework's ids).
inline constexpr int ID_WIZBACK = 12323;
inline constexpr int ID_WIZNEXT = 12324;
inline constexpr int ID_WIZFINISH = 12325;
inline constexpr int ID_APPLY_NOW = 12321;

/// SetWizardButtons flags.
inline constexpr unsigned PSWIZB_BACK = 0x1;
inline constexpr unsigned PSWIZB_NEXT = 0x2;
inline constexpr unsigned PSWIZB_FINISH = 0x4;
inline constexpr unsigned PSWIZB_DISABLEDFINISH = 0x8;

class CPropertySheet;

/// What a page adds to its dialog (a second base of the page's dialog class: the sheet works
/// with the page's dialog and calls these). A page is added to at most one sheet.
class CSheetPage {
public:
    explicit CSheetPage(CDialog& dialog) : m_dialog(dialog) {}
    CSheetPage(const CSheetPage&) = delete;
    CSheetPage& operator=(const CSheetPage&) = delete;
    /// A page deleted before its sheet (the sheets that own their pages delete them in their own
    /// destructors, before the sheet's) leaves the sheet's list, so the sheet never reaches it.
    virtual ~CSheetPage();

    CDialog& GetPageDialog() { return m_dialog; }
    const CDialog& GetPageDialog() const { return m_dialog; }
    /// The sheet the page was added to (null before).
    CPropertySheet* GetSheet() const { return m_pSheet; }
    /// The page's dialog is open (it was shown once in the running sheet).
    bool IsPageCreated() const { return m_dialog.IsOpen(); }

    /// The page is about to be shown (its dialog is open). False: a wizard goes on to the next
    /// page in the same direction instead.
    virtual bool OnSetActive() { return true; }
    /// The page is about to be left (another page, OK). False: the page stays.
    virtual bool OnKillActive() { return true; }
    /// Back / Next in a wizard: 0 goes to the page before / after, -1 stays, any other value is
    /// the template number of the page to go to.
    virtual int OnWizardBack() { return 0; }
    virtual int OnWizardNext() { return 0; }
    /// Finish in a wizard; false keeps the wizard open.
    virtual bool OnWizardFinish() { return true; }
    /// The sheet closes with OK or Finish, or with Cancel: every page that was shown hears it.
    virtual void OnSheetOK() {}
    virtual void OnSheetCancel() {}

private:
    friend class CPropertySheet;
    CDialog& m_dialog;
    CPropertySheet* m_pSheet = nullptr;
};

/// Told when the sheet shows another page or changes its tab texts (the Qt back-end's window).
class ISheetListener {
public:
    virtual ~ISheetListener() = default;
    virtual void OnSheetPagesChanged() = 0;
};

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    /// nSheetId: the number the sheet's runs are recorded under (its "template").
    explicit CPropertySheet(std::string caption = {}, CWnd* pParent = nullptr, int nSheetId = 0);
    ~CPropertySheet() override;

    /// Back / Next / Finish instead of tabs and OK; set before the sheet opens.
    void SetWizardMode(bool bWizard = true) { m_bWizard = bWizard; }
    bool IsWizardMode() const { return m_bWizard; }
    /// The page the sheet opens on (default the first).
    void SetStartPage(int nPage) { m_nStartPage = nPage; }

    /// Appends a page (not owned; it must outlive the sheet's run). While the sheet is open the
    /// page is opened when it is first shown.
    void AddPage(CSheetPage* pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CSheetPage* GetPage(int nPage) const;
    /// Place of the page, -1 when it is not in the sheet.
    int GetPageIndex(const CSheetPage* pPage) const;
    /// The first page on that template, -1 for none.
    int FindPageOfTemplate(int nTemplateId) const;
    int GetActiveIndex() const { return m_nActive; }
    CSheetPage* GetActivePage() const { return GetPage(m_nActive); }
    /// Shows the page: the shown page's OnKillActive may refuse (false), then the new page is
    /// opened when it has not been and hears OnSetActive.
    bool SetActivePage(int nPage);
    /// The tab text of the page (a wizard keeps them too: its title may be made of them).
    std::string GetPageTitle(int nPage) const;
    void SetPageTitle(int nPage, const std::string& text);

    /// Enables Back and Next; with PSWIZB_FINISH (or PSWIZB_DISABLEDFINISH, disabled) Finish
    /// stands in place of Next. The default button (Enter) follows.
    void SetWizardButtons(unsigned nFlags);
    unsigned GetWizardButtons() const { return m_nWizardButtons; }
    /// A button of the sheet's own at the bottom left (before or after the sheet opened);
    /// its clicks go to the sheet's handlers.
    void AddSheetButton(const CControlDesc& desc);

    /// The user picks a page's tab (or the Qt window's tab bar).
    bool UserSelectPage(int nPage);

    void SetSheetListener(ISheetListener* p) { m_pListener = p; }

    /// Runs the sheet; a wizard's Finish answers ID_WIZFINISH. The pages' dialogs are closed
    /// when it ends.
    int DoModal() override;
    bool OnInitDialog() override;
    /// OK: the shown page may refuse (OnKillActive), then every shown page hears OnSheetOK.
    void OnOK() override;
    /// Cancel: every shown page hears OnSheetCancel.
    void OnCancel() override;
    void PumpPostedMessages() override;
    CDialog& ActionTarget(int nId) override;
    bool ShowsTemplate(int nTemplateId) const override;

    /// The wizard buttons' actions (their clicks call them).
    void OnWizardBackButton();
    void OnWizardNextButton();
    void OnWizardFinishButton();

protected:
    /// The sheet's controls are made here, not taken from a registered template.
    bool LoadTemplate() override;
    /// Hook after another page was shown (the base does nothing).
    virtual void OnPageShown(int /*nPage*/) {}

private:
    friend class CSheetPage;
    struct SPage {
        CSheetPage* pPage;
        std::string strTitle;
    };
    /// -1: the shown page refused to go; 0: the new page refused to come; 1: shown.
    int Activate(int nPage);
    /// Shows the page, or the next that accepts in the direction; the old one when none does.
    void MoveTo(int nPage, int nStep);
    void EndSheet(int nResult, bool bOK);
    void NotifyListener();

    std::vector<SPage> m_pages;
    std::vector<CControlDesc> m_extraButtons;
    bool m_bWizard = false;
    int m_nStartPage = 0;
    int m_nActive = -1;
    unsigned m_nWizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    ISheetListener* m_pListener = nullptr;
};

#pragma once
// CPuxSheet and CPuxPage: the program's bases for property sheets and wizards and their
// pages (the new-timetable wizard, the school settings sheet). They stand on the dialog
// layer's sheet (platform/DialogSheet.h) and give it what every dialog of the program has:
// translated texts, the control colours, Ctrl+T for the translation editor and the user-
// action trail.
//
// Writing a page: derive from CPuxPage, pass its template number (a template registered as
// for any dialog; ids may repeat between pages), its caption string and its kind (-1 for a
// page without a record list); register handlers in the constructor; fill the controls in
// OnInitDialog (call CPuxPage::OnInitDialog first); OnSetActive runs each time the page is
// shown (call CPuxPage::OnSetActive first, then set your own wizard buttons with
// GetPuxSheet()->SetWizardButtons); OnKillActive (false keeps the page) and OnWizardNext /
// OnWizardBack / OnSheetOK / OnSheetCancel as the platform's CSheetPage says. A sheet
// creates its pages, adds them with AddPage and deletes them itself.

#include <string>

#include "platform/DialogSheet.h"
#include "ui/CMLDialog.h"

class CObject;
class CPuxPage;
class CRok;

/// The modes of a sheet.
inline constexpr int kPuxSheetNewTimetable = 0;  ///< the new-timetable wizard
inline constexpr int kPuxSheetRecords = 1;       ///< the record-editing wizard: the four record lists
inline constexpr int kPuxSheetSettings = 2;      ///< the school settings sheet

/// The page kinds (the record kinds are those of the record lists).
inline constexpr int kPuxPageNoList = -1;      ///< basic data, bell times
inline constexpr int kPuxPageTimetableType = -3;
inline constexpr int kPuxPageSubjects = 0;
inline constexpr int kPuxPageClasses = 1;
inline constexpr int kPuxPageRooms = 2;
inline constexpr int kPuxPageTeachers = 3;
inline constexpr int kPuxPageGenerate = 4;

/// The message a page posts to itself after it was shown (OnAfterActivate).
inline constexpr unsigned kPuxPageAfterActivate = 0x8000 + 2;

class CPuxSheet : public CPropertySheet, public CMLDialogBase {
    DECLARE_DYNAMIC(CPuxSheet)
public:
    /// nCaptionId: a string resource (or text id number) of the caption.
    CPuxSheet(CRok* pRok, int nCaptionId, int nMode, CWnd* pParent = nullptr);
    ~CPuxSheet() override;

    CRok* GetRok() const { return m_pRok; }
    int GetMode() const { return m_nMode; }
    /// Adds the page and gives it the sheet.
    void AddPuxPage(CPuxPage* pPage);

    /// The window and tab titles: mode 1 the list caption of the record kind shown, mode 0
    /// each page's step text ("#1669": position of 7) and the window the first one's.
    void UpdateTitles();
    /// Called by the pages after every activation; the base does nothing.
    virtual void OnPageActivated() {}

    /// Ctrl+T opens the translation editor and is consumed.
    bool PreTranslateKey(const CControlKeyEvent& event) override;
    bool OnInitDialog() override;

    /// The record kind shown in mode 1 (0 subjects, 1 classes, 2 rooms, 3 teachers).
    int m_nRecordKind = kPuxPageSubjects;
    /// The record the list page of its kind selects on its next fill (then cleared).
    CObject* m_pPreselect = nullptr;
    /// The page last set current by a page that asks for it (basic data, questions).
    CPuxPage* m_pCurrentPage = nullptr;

protected:
    CRok* m_pRok;  ///< not owned
    int m_nMode;
};

class CPuxPage : public CMLDialog, public CSheetPage {
    DECLARE_DYNAMIC(CPuxPage)
public:
    CPuxPage(int nTemplateId, int nCaptionId, int nKind);
    ~CPuxPage() override;

    int GetKind() const { return m_nKind; }
    /// The sheet (null before the page was added).
    CPuxSheet* GetPuxSheet() const { return dynamic_cast<CPuxSheet*>(GetSheet()); }
    int GetCaptionId() const { return m_nCaptionId; }

    /// The base's initialisation and "W" with the template number in the user-action trail.
    bool OnInitDialog() override;
    /// Mode 0: Back and Next; the sheet's titles; the rows refreshed; OnAfterActivate posted.
    bool OnSetActive() override;
    /// After an activation: the sheet's OnPageActivated, then the focus to the record list.
    virtual void OnAfterActivate();
    /// Refreshes the rows of the record list (the base: nothing).
    virtual void RefreshRows() {}
    /// The sort comparison of two records (negative: a first); the base answers -1.
    virtual int Compare(const CObject* /*a*/, const CObject* /*b*/) const { return -1; }

    std::string m_strHeaderTitle;
    std::string m_strHeaderSubTitle;

protected:
    int m_nKind;
    int m_nCaptionId;
};

/// "*" when the flag is set, else "".
std::string StarIfSet(int nFlag);

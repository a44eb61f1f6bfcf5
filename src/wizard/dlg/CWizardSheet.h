#pragma once
// CWizardSheet: the new-timetable wizard (mode 0: basic data, questions, the four record
// lists, generate) and the record-editing wizard (mode 1: the four record lists, switched by
// their navigation buttons; Close ends it). Every edit on a page is written into the school
// year at once; neither Finish nor Cancel takes anything back. The sheet adds three buttons
// of its own at the bottom left: help, save under a new name and import from the clipboard.
//
// The record pages (CWizardPredmety, CWizardTriedy, CWizardUcebne, CWizardUcitelia) are
// CPuxPage's record lists of their kind; CWizardGener is the last page of mode 0.

#include "wizard/dlg/CPuxSheet.h"

class CPuxDoc;

/// The sheet's own bottom buttons.
inline constexpr int IDC_WIZARD_HELP = 63238;
inline constexpr int IDC_WIZARD_SAVE = 41011;
inline constexpr int IDC_WIZARD_IMPORT = 41013;

/// The generate page's template and controls.
inline constexpr int IDD_WIZARD_GENER = 147;
inline constexpr int IDC_WIZARD_GENER_PICTURE = 1954;
inline constexpr int IDC_WIZARD_GENER_IMPORT_LESSONS = 1061;
inline constexpr int IDC_WIZARD_GENER_IMPORT_REQUESTS = 1062;
inline constexpr int IDC_WIZARD_GENER_TEST = 1063;
inline constexpr int IDC_WIZARD_GENER_GENERATE = 1060;
inline constexpr int IDC_WIZARD_GENER_TEXT = 1445;
inline constexpr int IDC_WIZARD_GENER_HELP = 1763;

/// The commands the generate page posts to the main window after the wizard closed.
inline constexpr int kWizardGenerateCommand = 32772;
inline constexpr int kWizardTestCommand = 37955;

/// A record-list page of one kind.
class CWizardRecordPage : public CPuxPage {
    DECLARE_DYNAMIC(CWizardRecordPage)
public:
    CWizardRecordPage(int nKind, int nCaptionId);
    bool OnInitDialog() override;
    /// Rooms: the room caches are built again when the page is left or the sheet ends.
    bool OnKillActive() override;
    void OnSheetOK() override;
    void OnSheetCancel() override;
};

class CWizardPredmety : public CWizardRecordPage {
public:
    CWizardPredmety() : CWizardRecordPage(kPuxPageSubjects, 62481) {}
};
class CWizardTriedy : public CWizardRecordPage {
public:
    CWizardTriedy() : CWizardRecordPage(kPuxPageClasses, 62482) {}
};
class CWizardUcebne : public CWizardRecordPage {
public:
    CWizardUcebne() : CWizardRecordPage(kPuxPageRooms, 62483) {}
};
class CWizardUcitelia : public CWizardRecordPage {
public:
    CWizardUcitelia() : CWizardRecordPage(kPuxPageTeachers, 62484) {}
};

/// The generate page: imports from the clipboard, help, and the two ways out (generate now,
/// test the data), each ending the wizard first.
class CWizardGener : public CPuxPage {
    DECLARE_DYNAMIC(CWizardGener)
public:
    CWizardGener();
    bool OnSetActive() override;
};

class CWizardSheet : public CPuxSheet {
    DECLARE_DYNAMIC(CWizardSheet)
public:
    /// nStartKind: the record list shown first in mode 1.
    CWizardSheet(CRok* pRok, int nCaptionId, CPuxDoc* pDoc, int nStartKind, int nMode);
    ~CWizardSheet() override;

    bool OnInitDialog() override;
    /// The bottom buttons show in mode 1 and from the subjects page on in mode 0.
    void OnPageActivated() override;
    void OnHelpButton();
    void OnImportButton();
    void OnSaveAsButton();

    /// The help topic of a place (the shown page's position, plus 2 outside mode 0).
    static const char* HelpTopic(int nPlace);
    /// The shown page's position in the full new-timetable wizard (0 basic data .. 6
    /// generate), whichever pages this sheet has; -1 for none.
    int PlaceOfActivePage() const;

    // The pages, owned; null when the mode has none.
    CPuxPage* m_pZaklUdaje = nullptr;  ///< basic data (mode 0 position 0)
    CPuxPage* m_pOtazky = nullptr;     ///< the timetable-type questions (mode 0 position 1)
    CWizardPredmety* m_pPredmety = nullptr;
    CWizardTriedy* m_pTriedy = nullptr;
    CWizardUcebne* m_pUcebne = nullptr;
    CWizardUcitelia* m_pUcitelia = nullptr;
    CWizardGener* m_pGener = nullptr;
};

/// Runs the wizard on the document's year in the mode (record lists: at the kind, with the
/// record selected). True when the school year changed; pnEnd (when given) receives how the
/// sheet ended (IDCANCEL for Close or Esc).
bool RunWizardSheet(CPuxDoc& doc, int nMode, int nKind, CObject* pPreselect, int* pnEnd = nullptr);

#pragma once
// CVyberDlg: picks a set of records of one kind. The candidates are on the left
// (with a check box each), the chosen records on the right in their order; there
// are select-all and select-none, named saved selections, moving up and down,
// adding records by pasting their names, and for rooms sectioned selections in
// which the chosen rooms fall into the quality sections optimal, normal, bad and
// emergency (the working list then holds the year's section markers, each
// starting its section).
//
// The caller's list is replaced by the working selection on OK and left alone on
// Cancel. Saved selections come from the document through ISavedSelections (the
// document that owns the school year implements it, or the caller sets one).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/CXList.h"
#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CRok;
class CRokObject;

/// Template and control ids of the selection dialog.
inline constexpr int IDD_VYBER = 206;
inline constexpr int IDC_VYBER_CANDIDATES = 2133;
inline constexpr int IDC_VYBER_SELECTION = 2134;
inline constexpr int IDC_VYBER_SAVED = 1300;
inline constexpr int IDC_VYBER_ALL = 1188;
inline constexpr int IDC_VYBER_NONE = 1189;
inline constexpr int IDC_VYBER_SAVE = 2166;
inline constexpr int IDC_VYBER_DELETE = 1545;
inline constexpr int IDC_VYBER_UP = 1318;
inline constexpr int IDC_VYBER_DOWN = 1319;
inline constexpr int IDC_VYBER_NAMES = 2355;
inline constexpr int IDC_VYBER_ADD_NAMES = 1190;
inline constexpr int IDC_VYBER_OPTIMAL = 2358;
inline constexpr int IDC_VYBER_NORMAL = 1277;
inline constexpr int IDC_VYBER_BAD = 1547;
inline constexpr int IDC_VYBER_EMERGENCY = 1548;

/// Selection kinds.
enum VyberKind : int {
    VyberTriedy = 0,
    VyberUcebne = 1,
    VyberUcitelia = 2,
    VyberPredmety = 3,
    VyberZiaci = 4,
    VyberUcebneSections = 5,   ///< rooms in quality sections
    VyberOwnList = 6,          ///< (and above) the dialog's own candidate list
};

/// One saved selection as the combo box shows it.
struct CSavedSelectionInfo {
    int m_nHandle = 0;          ///< the store's key of the selection
    std::string m_strName;      ///< the name the user gave it
    std::string m_strSummary;   ///< short names of the members ("1.A-1.C, 2.B")
};

/// The saved selections of a document, one list per kind 0..5.
class ISavedSelections {
public:
    virtual ~ISavedSelections() = default;
    virtual std::vector<CSavedSelectionInfo> GetSavedSelections(int nKind) const = 0;
    /// Keeps a new selection of the records under the name.
    virtual void AddSavedSelection(int nKind, const std::string& name, const CObList& records) = 0;
    virtual void RemoveSavedSelection(int nKind, int nHandle) = 0;
    /// The members of a saved selection, in the year's order.
    virtual void ApplySavedSelection(int nKind, int nHandle, CObList& out) const = 0;
    /// The tutorial's pre-selection: when on, the caller's list is replaced by the
    /// candidates that IsPreSelected names.
    virtual bool IsPreSelection() const { return false; }
    virtual bool IsPreSelected(const CObject* /*pRecord*/) const { return false; }
};

class CVyberDlg : public CMLDialog {
    DECLARE_DYNAMIC(CVyberDlg)
public:
    CVyberDlg(CRok* pRok, int nKind, CObList* pSelection, int nExtraColumn = -1,
              const std::string& extraColumnHeader = {});
    ~CVyberDlg() override;

    // --- set by the caller before DoModal ------------------------------------------------------
    CXList m_candidates;                 ///< candidates of kinds 6 and above (the caller fills it)
    bool m_bOwnCandidates = false;       ///< the dialog deletes m_candidates' records
    CObject* m_pHighlighted = nullptr;   ///< its row gets the background 0x00F7E6F6
    bool m_bStruckOut = false;           ///< candidate rows shown struck out
    bool m_bHideUcebnaKind4 = false;     ///< rooms of special kind 4 are not offered
    ISavedSelections* m_pSavedSelections = nullptr;  ///< null: the year's document when it has them
    const CRokObject* m_pColumnContext = nullptr;  ///< the record the extra column is evaluated for
    std::string m_strTitle;              ///< the window's caption instead of the template's, when set

    // --- the dialog -------------------------------------------------------------------------------
    bool OnInitDialog() override;
    void OnOK() override;

    /// The working selection (kind 5: rooms and section markers).
    const CXList& GetWorkingSelection() const { return m_working; }
    bool IsMarked(const CObject* pRecord) const { return m_marked.count(pRecord) != 0; }
    /// The icon name shown before a room of the right grid in kind 5 ("vyber_bad"), empty otherwise.
    std::string GetDisplayText(const CObject* pRecord) const;
    CListCtrlEx& GetCandidateList() { return m_left; }
    CListCtrlEx& GetSelectionList() { return m_right; }

    static constexpr COLORREF kHighlightedBack = 0x00F7E6F6;
    static constexpr COLORREF kSpecialRoomBack = 0x00F7E6CD;

private:
    void BuildCandidates();
    bool IsSectionMarker(const CObject* p) const;
    bool IsShownCandidate(const CObject* p) const;
    std::vector<CObject*> ShownCandidates() const;
    void AddRecord(CObject* p);
    void RemoveRecord(CObject* p);
    void SetMark(CObject* p, bool bMark);
    void FillLeft();
    void FillRight();
    void FillCombo();
    void SyncLeftChecks();
    void SelectRightFromLeft();
    void UpdateSectionButtons();
    ISavedSelections* GetStore() const;
    void AddRow(CListCtrlEx& list, CObject* p, const std::string& iconText);

    void OnAll();
    void OnNone();
    void OnComboChanged();
    void OnSave();
    void OnDeleteSaved();
    void OnMove(int nDelta);
    void OnAddByNames();
    void OnSection(int nSection);
    void OnLeftItemChanged();
    void OnLeftSelChanged();
    void OnRightSelChanged();
    void OnRightDoubleClick();

    CRok* m_pRok;
    int m_nKind;
    CObList* m_pSelection;
    CXList m_working;
    int m_nExtraColumn;
    std::string m_strExtraHeader;
    std::set<const CObject*> m_marked;            ///< the "chosen" marks
    std::map<const CObject*, std::string> m_displayText;
    CListCtrlEx m_left;
    CListCtrlEx m_right;
    bool m_bInSelect = false;                     ///< re-entrancy guard of the left grid
};

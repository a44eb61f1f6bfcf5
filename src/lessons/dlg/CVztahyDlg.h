#pragma once
// CVztahyDlg: every card relationship of the school year, basic and advanced, in one list in
// the order of their order numbers, with the commands that manage them: new, edit, delete,
// new advanced, activate, deactivate, move up, move down, copy, test and colour. It works on
// the year's lists directly. Test ends the dialog with kVztahyTestResult and leaves the
// selected relationships in the result list; the opener generates their cards.
//
// RunRelationshipsList and RunRelationshipCommand are how the document's commands (through
// the record editors) open the list and the dialog of one relationship.

#include <vector>

#include "core/CFastObList.h"
#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CObject;
class CPuxDoc;
class CRok;
class CVztahObject;

inline constexpr int IDD_VZTAHY = 235;
inline constexpr int kVztahyTestResult = -500;

inline constexpr int IDC_VZTAHY_GRID = 1986;
inline constexpr int IDC_VZTAHY_NEW = 1000;
inline constexpr int IDC_VZTAHY_EDIT = 1001;
inline constexpr int IDC_VZTAHY_DELETE = 1002;
inline constexpr int IDC_VZTAHY_DEACTIVATE = 1005;
inline constexpr int IDC_VZTAHY_ACTIVATE = 1006;
inline constexpr int IDC_VZTAHY_NEW_ADVANCED = 1009;
inline constexpr int IDC_VZTAHY_UP = 1011;
inline constexpr int IDC_VZTAHY_DOWN = 1012;
inline constexpr int IDC_VZTAHY_COPY = 1014;
inline constexpr int IDC_VZTAHY_TEST = 1016;
inline constexpr int IDC_VZTAHY_COLOUR = 1019;

/// The list's columns, in order.
inline constexpr int kVztahyColumns[] = {1910, 1907, 1908, 1906, 1903, 1911, 1904, 1909};

class CVztahyDlg : public CMLDialog {
    DECLARE_DYNAMIC(CVztahyDlg)
public:
    CVztahyDlg(CRok* pRok, CWnd* pParent = nullptr);

    bool OnInitDialog() override;

    /// The relationships the test command chose; the dialog never deletes them.
    CFastObList m_result;
    /// Something in the year's relationships changed (added, edited, deleted, moved, switched,
    /// recoloured).
    bool m_bChanged = false;

    CListCtrlEx& GetGrid() { return m_grid; }
    /// The relationship of each row, top to bottom.
    std::vector<CVztahObject*> GetRows() const;
    /// The relationships of the selected rows, top to bottom.
    std::vector<CVztahObject*> GetSelected() const;
    /// Selects the rows of these relationships.
    void Select(const std::vector<CVztahObject*>& relations);

    void OnNew();
    /// Opens the dialog of the relationship's kind; true when it ended with OK.
    bool EditRelation(CVztahObject* pVztah);
    void OnEdit();
    void OnDelete();
    void OnNewAdvanced();
    void OnActivate(bool bActive);
    void OnMove(bool bUp);
    void OnCopy();
    void OnTest();
    void OnColour();

private:
    void FillGrid();
    void AddRow(CVztahObject* pVztah);
    void RefreshRow(int nRow);
    void RefreshGrid();
    void UpdateCommandStates();
    /// The first selected relationship; shows "#1633" and answers null when nothing is selected.
    CVztahObject* FirstSelectedOrTell();
    /// Appends a relationship to the year's list of its kind, with a record id of its own.
    void AppendToYear(CVztahObject* pVztah);

    CRok* m_pRok;
    CListCtrlEx m_grid;
};

/// The relationships list of the document's year; a test generates the chosen relationships'
/// cards. True when the relationships changed.
bool RunRelationshipsList(CPuxDoc& doc);
/// A relationship's own dialog: kRecordCommandEdit, or kRecordCommandEvenDistribution (the
/// even-distribution settings first, then the relationship dialog). True when it may have
/// changed; false for a record that is no relationship or another command.
bool RunRelationshipCommand(CPuxDoc& doc, CObject* pRecord, int nCommand);
/// What a test of the relationships generates: the lessons and course requests a basic one
/// covers, the lessons of the subjects of an advanced one (of side B too when its type has one).
void CollectRelationshipTestObjects(const CFastObList& relations, CObList& out);

#pragma once
// CSpojeneTriedyViacDlg: the groups and seminar classes of one lesson as one list (template 490),
// for lessons joined across many classes. A group replaces the listed groups of its class in
// other divisions; a seminar class stands for all its students who elect the lesson. The lesson
// is changed on OK only.

#include "core/CXList.h"
#include "ui/CMLDialog.h"

class CHodina;
class CRok;

inline constexpr int IDD_SPOJENE_TRIEDY_VIAC = 490;
inline constexpr int IDC_SPOJENE_LIST = 1399;
inline constexpr int IDC_SPOJENE_CLASS = 1019;
inline constexpr int IDC_SPOJENE_GROUP = 1022;
inline constexpr int IDC_SPOJENE_ADD = 1544;
inline constexpr int IDC_SPOJENE_REMOVE = 1169;
inline constexpr int IDC_SPOJENE_TAKE_BACK = 1002;
inline constexpr int IDC_SPOJENE_ALL = 1170;

/// The lesson's entries: its groups that are not automatic and its seminar classes.
int CountJoinedEntries(const CHodina& hodina);
/// Entries from which the lesson dialog opens this dialog for its classes.
inline constexpr int kJoinedEntriesForList = 9;

class CSpojeneTriedyViacDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSpojeneTriedyViacDlg)
public:
    CSpojeneTriedyViacDlg(CRok* pRok, CHodina* pHodina, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    const CXList& GetGroups() const { return m_lstSkupiny; }
    const CXList& GetSeminarClasses() const { return m_lstTriedy; }

private:
    void FillList();
    /// Both combo boxes from the entry (a group or a class; none: empty).
    void FillClassCombo(CObject* pEntry, bool bClass);
    void FillGroupCombo(CObject* pEntry, bool bClass);
    void OnAdd();
    /// Takes the selected entry out; answers it (null without a selection).
    CObject* RemoveSelected(bool* pIsClass);
    void OnTakeBack();
    void OnAllClasses();

    CRok* m_pRok;
    CHodina* m_pHodina;
    CXList m_lstSkupiny;  ///< working groups (not owned)
    CXList m_lstTriedy;   ///< working seminar classes (not owned)
};

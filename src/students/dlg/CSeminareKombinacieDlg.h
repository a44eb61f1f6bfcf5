#pragma once
// CSeminareKombinacieDlg: the seminar combinations of the filtered classes and subjects
// (template 775), one row per combination with its students and subjects, most students
// first. From a row the user selects some of its students in the students list (the dialog
// ends with kSelectStudents and the result list), or moves them to an existing or a new class.

#include <memory>
#include <string>

#include "core/CFastObList.h"
#include "core/CXList.h"
#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CRok;
class CSeminareKombinacia;
struct CSeminarFilter;

inline constexpr int IDD_SEMINARE_KOMBINACIE = 775;
inline constexpr int IDC_KOMBINACIE_LIST = 2216;
inline constexpr int IDC_KOMBINACIE_CLASSES = 1165;
inline constexpr int IDC_KOMBINACIE_SUBJECTS = 1166;
inline constexpr int IDC_KOMBINACIE_SELECT = 2217;
inline constexpr int IDC_KOMBINACIE_MOVE = 2218;
inline constexpr int IDC_KOMBINACIE_MOVE_NEW = 2219;
inline constexpr int IDC_KOMBINACIE_GENERATE = 2220;

class CSeminareKombinacieDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSeminareKombinacieDlg)
public:
    /// The end code when students were chosen for selection in the students list.
    static constexpr int kSelectStudents = 44;
    /// The most students a count prompt takes.
    static constexpr int kMaxCount = 30000;

    /// The year and the students dialog's filter (not owned; its class and subject choices
    /// change through the two filter buttons).
    CSeminareKombinacieDlg(CRok* pRok, CSeminarFilter* pFilter, CWnd* pParent = nullptr);
    ~CSeminareKombinacieDlg() override;

    bool OnInitDialog() override;

    /// The students chosen by the last count prompt.
    const CXList& GetResult() const { return m_lstResult; }
    CListCtrlEx& GetList() { return m_list; }
    /// Builds the combinations again and shows them, most students first.
    void FillReport();

private:
    void OnFilter(bool bTriedy);
    void OnSelect();
    void OnMove();
    void OnMoveToNew();
    void OnGenerate();
    void UpdateFilterTexts();
    /// The combination of the selected row; tells the user when there is none.
    CSeminareKombinacia* GetSelected();
    /// Asks how many of the combination's students (the prompt's "%s" is their count) and
    /// puts that many into the result; false (after a message) for a number it cannot take.
    bool AskCount(CSeminareKombinacia& kombinacia, const char* pszPrompt);

    CRok* m_pRok;                  ///< not owned
    CSeminarFilter* m_pFilter;     ///< not owned
    CListCtrlEx m_list;
    CFastDObList m_lstKombinacie;  ///< the rows' combinations (owned)
    CXList m_lstResult;            ///< students chosen (not owned)
};

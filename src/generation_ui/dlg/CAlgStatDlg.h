#pragma once
// CAlgStatDlg: which teachers, classes, subjects and cards gave the generator the most
// work in the last run (template 389): four lists, largest sum first, records of equal
// sums in the school year's order, each line "name (sum)". The sums are computed anew
// each time the dialog opens.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Dialog.h"

class CObject;
class CPuxDoc;

inline constexpr int IDD_ALG_STAT = 389;
inline constexpr int IDC_ALGSTAT_TEACHERS = 1012;
inline constexpr int IDC_ALGSTAT_CLASSES = 1995;
inline constexpr int IDC_ALGSTAT_SUBJECTS = 1000;
inline constexpr int IDC_ALGSTAT_CARDS = 1203;

class CAlgStatDlg : public CDialog {
    DECLARE_DYNAMIC(CAlgStatDlg)
public:
    explicit CAlgStatDlg(CPuxDoc* pDoc, CWnd* pParent = nullptr);
    bool OnInitDialog() override;

    /// The lines of one list: sorted by sum, largest first, ties in the given order.
    static std::vector<std::string> FormatLines(std::vector<std::pair<CObject*, std::int64_t>> sums);

private:
    CPuxDoc* m_pDoc;
};

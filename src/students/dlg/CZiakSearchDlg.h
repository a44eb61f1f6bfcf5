#pragma once
// CZiakSearchDlg: asks for a name text and a number text to find students by (template 724);
// ends with IDOK (search all students) or IDC_ZIAK_SEARCH_IN_LIST (search the rows shown).

#include <string>

#include "ui/CMLDialog.h"

class CZiak;

inline constexpr int IDD_ZIAK_SEARCH = 724;
inline constexpr int IDC_ZIAK_SEARCH_NAME = 1297;
inline constexpr int IDC_ZIAK_SEARCH_NUMBER = 1385;
inline constexpr int IDC_ZIAK_SEARCH_IN_LIST = 1544;

class CZiakSearchDlg : public CMLDialog {
    DECLARE_DYNAMIC(CZiakSearchDlg)
public:
    explicit CZiakSearchDlg(CWnd* pParent = nullptr);

    void OnOK() override;

    std::string m_strName;    ///< the name text as typed
    std::string m_strNumber;  ///< the number text as typed

    /// The student matches when a non-empty text occurs in its lowercased name or number.
    static bool Matches(const CZiak& ziak, const std::string& name, const std::string& number);

private:
    void Store();
};

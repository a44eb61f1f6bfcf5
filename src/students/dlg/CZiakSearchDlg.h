#pragma once
// CZiakSearchDlg: asks the students dialog's search for a part of a name and a part of a
// number (template 724). "Search" (mode 0) searches every student, "Search shown" (mode 1)
// only the rows the students dialog shows.

#include <string>

#include "ui/CMLDialog.h"

class CZiak;

inline constexpr int IDD_ZIAK_SEARCH = 724;
inline constexpr int IDC_ZIAK_SEARCH_NAME = 1297;
inline constexpr int IDC_ZIAK_SEARCH_NUMBER = 1385;
inline constexpr int IDC_ZIAK_SEARCH_SHOWN = 1544;

class CZiakSearchDlg : public CMLDialog {
    DECLARE_DYNAMIC(CZiakSearchDlg)
public:
    explicit CZiakSearchDlg(CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    const std::string& GetNameText() const { return m_strName; }
    const std::string& GetNumberText() const { return m_strNumber; }
    int GetMode() const { return m_nMode; }

    /// The student matches when a non-empty text occurs in its lowercased name or number.
    static bool Matches(const CZiak& ziak, const std::string& name, const std::string& number);

private:
    void Finish(int nMode);

    std::string m_strName;
    std::string m_strNumber;
    int m_nMode = 0;
};

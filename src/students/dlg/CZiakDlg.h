#pragma once
// CZiakDlg: one student (template 482): the name fields, class, number, e-mail, mobile and
// gender, applied on OK, and the student's course requests, which change the year at once.
// CZiakPredmetDlg: one course request (template 705): subject, importance, alternative,
// seminar group and lock, applied on OK.

#include <optional>
#include <string>

#include "platform/Geometry.h"
#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CRok;
class CZiak;
class CZiakPredmet;

inline constexpr int IDD_ZIAK = 482;
inline constexpr int IDC_ZIAK_NAME = 1003;
inline constexpr int IDC_ZIAK_NAME_LABEL = 1015;
inline constexpr int IDC_ZIAK_FIRST = 2284;
inline constexpr int IDC_ZIAK_FIRST_LABEL = 2285;
inline constexpr int IDC_ZIAK_LAST = 1008;
inline constexpr int IDC_ZIAK_LAST_LABEL = 2286;
inline constexpr int IDC_ZIAK_CLASS = 1019;
inline constexpr int IDC_ZIAK_NUMBER = 1385;
inline constexpr int IDC_ZIAK_EMAIL = 1717;
inline constexpr int IDC_ZIAK_MOBILE = 5216;
inline constexpr int IDC_ZIAK_MALE = 1173;
inline constexpr int IDC_ZIAK_CUSTOM = 1865;
inline constexpr int IDC_ZIAK_REQUESTS = 1992;
inline constexpr int IDC_ZIAK_ADD = 1544;
inline constexpr int IDC_ZIAK_EDIT = 1002;
inline constexpr int IDC_ZIAK_DELETE = 1837;

inline constexpr int IDD_ZIAK_PREDMET = 705;
inline constexpr int IDC_ZP_SUBJECT = 1017;
inline constexpr int IDC_ZP_IMPORTANCE = 1800;
inline constexpr int IDC_ZP_ALTERNATIVE = 1018;
inline constexpr int IDC_ZP_ALTERNATIVE_LABEL = 2016;
inline constexpr int IDC_ZP_GROUP = 1997;
inline constexpr int IDC_ZP_GROUP_LABEL = 1476;
inline constexpr int IDC_ZP_LOCKED = 1173;
inline constexpr int IDC_ZP_GROUP_TEXT = 2000;

/// The settings name of the student dialog's window rectangle.
inline constexpr const char* kZiakDlgRectName = "ZiakDlgRect";

/// The rectangle a stored "left,top,right,bottom" text gives; none for a malformed text or an
/// empty rectangle (width or height 0 or less).
std::optional<CRect> ParseZiakDlgRect(const std::string& text);
/// The stored form of a rectangle.
std::string FormatZiakDlgRect(const CRect& rect);
/// The enlarged placement for a student with nRequests requests: more than 9 give a margin of a
/// tenth of the desktop height (a twentieth with more than 12) above and below, horizontally
/// centred with the width kept; none when that is not higher than the current rectangle.
std::optional<CRect> ZiakDlgEnlargedRect(int nRequests, const CRect& current, const CRect& desktop);

class CZiakPredmetDlg : public CMLDialog {
    DECLARE_DYNAMIC(CZiakPredmetDlg)
public:
    explicit CZiakPredmetDlg(CZiakPredmet* pRequest, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnSubjectChanged();
    void UpdateGroupText();
    CObject* SelectedData(int nId) const;
    int SelectedGroup() const;

    CZiakPredmet* m_pRequest;  ///< not owned
};

class CZiakDlg : public CMLDialog {
    DECLARE_DYNAMIC(CZiakDlg)
public:
    explicit CZiakDlg(CZiak* pZiak, CWnd* pParent = nullptr);
    ~CZiakDlg() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CListCtrlEx& GetRequestList() { return m_list; }
    /// Shows the student's requests again, one row each, with a thin separator row after them
    /// when one of them needs no lesson (importance 4..7).
    void RefillRequestList();
    /// The rectangle the dialog opens at: the stored one, else the enlarged one (or none).
    std::optional<CRect> GetOpeningRect(const CRect& current, const CRect& desktop) const;

private:
    void OnAddRequest();
    void OnEditRequest();
    void EditRequest(CZiakPredmet* pRequest);
    void OnDeleteRequest();
    void OnCustomFields();
    CZiakPredmet* SelectedRequest() const;
    void AfterGroupChange();

    CRok* m_pRok;
    CZiak* m_pZiak;  ///< not owned
    std::string m_strOldName;
    std::string m_strOldShortName;
    CListCtrlEx m_list;
};

#pragma once
// CInputListDlg: shows a list of file records (timetables on disk, substitution
// backups, timetables kept on the online service) in a report grid and lets the
// user pick one. For saving it adds a name field checked against the names in the
// list; for publishing, OK publishes the selected timetable and the dialog stays
// open with the list fetched again.
//
// The caller builds it with the column layout and the records, sets the public
// fields, runs DoModal and, after IDOK, takes the chosen record with TakeSelection
// (which deletes the other records of the list).

#include <functional>
#include <string>
#include <vector>

#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"
#include "ui/CPictureButton.h"

class CObList;
class CRokObject;

/// Template and control ids.
inline constexpr int IDD_INPUT_LIST = 737;
inline constexpr int IDC_INPUT_LIST_REPORT = 2133;
inline constexpr int IDC_INPUT_LIST_EXTRA = 2134;
inline constexpr int IDC_INPUT_LIST_BITMAP = 1839;
inline constexpr int IDC_INPUT_LIST_NAME = 1616;
inline constexpr int IDC_INPUT_LIST_PICTURE = 2144;
inline constexpr int IDC_INPUT_LIST_NAME_LABEL = 2146;
inline constexpr int IDC_INPUT_LIST_LIST_LABEL = 2282;
inline constexpr int IDC_INPUT_LIST_SECOND = 2283;

/// Results beyond IDOK and IDCANCEL.
inline constexpr int kInputListExtraButton = 1000;
inline constexpr int kInputListSecondButton = 1001;
inline constexpr int kInputListNewName = 2000;

/// Report column ids of file records.
inline constexpr int kFileColumnName = 29000;
inline constexpr int kFileColumnState = 2013;
inline constexpr int kFileColumnOwner = 29003;

/// One column of the report: the record column it shows, caption and width.
struct CReportColumnLayout {
    int m_nColumnId = 0;
    std::string m_strCaption;   ///< text or text id
    int m_nWidth = 100;
};

/// The report's columns and its sort (a column id, -1 for none).
struct CReportLayout {
    std::vector<CReportColumnLayout> m_columns;
    int m_nSortColumnId = -1;
    bool m_bSortDecreasing = false;
};

class CInputListDlg : public CMLDialog {
    DECLARE_DYNAMIC(CInputListDlg)
public:
    CInputListDlg(const CReportLayout* pLayout, CObList* pRecords, const std::string& title);
    ~CInputListDlg() override;

    // --- set by the caller between construction and DoModal ---------------------------------------
    const CReportLayout* m_pLayout;
    CObList* m_pRecords;                ///< file records (CRokObject), the caller's
    CListCtrlEx m_report;
    std::string m_strTitle;
    std::string m_strExtraButton;       ///< empty: button 2134 stays hidden
    bool m_bNameMode = false;           ///< the name edit and its label are shown
    bool m_bSecondButton = false;       ///< button 2283 is shown
    bool m_bPublishMode = false;        ///< OK publishes the selected timetable
    int m_nNameColumn = kFileColumnName;
    std::string m_strEnteredName;       ///< after OK in name mode
    std::string m_strOkText;            ///< empty: the template's text
    std::string m_strInitialName;
    CPicture m_picture;                 ///< on control 2144, for the caller to fill
    std::string m_strNameLabel;
    std::string m_strListLabel;
    int m_nBitmapId = -1;               ///< picture resource shown in 1839, -1 none
    /// Publishing of the online service: publishes the record; false when it failed.
    std::function<bool(CRokObject*)> m_fnPublish;
    /// Lists the service's timetables again into the (emptied) list.
    std::function<void(CObList&)> m_fnRelist;

    bool OnInitDialog() override;
    void OnOK() override;

    /// After DoModal: the record of the first selected row (the caller owns it), or null;
    /// every other record of the list is deleted and the list emptied.
    CRokObject* TakeSelection();
    /// Index of the first row whose name-column text equals the name, -1 when none.
    int FindRecordByName(const std::string& name) const;

private:
    void FillReport();
    void OnReportSelChanged();
    void OnReportDoubleClick();
    void OnNameChanged();
    void OnNameModeOK();
    void OnPublish();
    CRokObject* GetRowRecord(int nRow) const;
    std::string GetRowName(int nRow) const;
};

/// The text with each "%s" (and "%1", "%2") replaced by the arguments in order; any
/// other "%" sequence is left as it is.
std::string FormatMessageText(const std::string& text, const std::vector<std::string>& args);

/*
 * Edits one timetable version through a reference: its file, its name and its first and last day.
 * The name and the chosen days are written in OnOK once every check has passed. Other fields
 * change earlier: OnInitDialog sets the last day (and the start day of a first version), and
 * TakeFile imports the picked file straight into the version. A caller must therefore not expect a
 * cancelled dialog to leave the version untouched. Days are zero-based indexes into the school
 * year, converted to and from text by the document.
 */
#include "substitutions/dlg/CSuplPuxvrhDlg.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/FileChooser.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "substitutions/CSuplDoc.h"

IMPLEMENT_DYNAMIC(CSuplPuxvrhDlg, CMLDialog)

namespace {

void RegisterSuplVersionTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SUPL_VERSION;
        t.m_strCaption = "#1494";
        t.m_controls = {
            {IDC_VERSION_PICK_FILE, EControlKind::Button, "#1495"},
            {IDC_VERSION_SOURCE, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_VERSION_NAME, EControlKind::Edit, "", "#1505"},
            {IDC_VERSION_FIRST_DATE, EControlKind::Edit, "", "#1498"},
            {IDC_VERSION_LAST_DATE, EControlKind::Edit, "", "#3883"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1499"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// Whether the text is a date "d.m.yyyy" that exists.
bool SuplVersionIsDate(const std::string& text) {
    int d = 0, m = 0, y = 0;
    // All three numbers are needed: "5.3." yields two and is refused.
    if (std::sscanf(text.c_str(), " %d.%d.%d", &d, &m, &y) != 3) return false;
    using namespace std::chrono;
    // ok() checks against the calendar, so 31.4. fails in every year and 29.2. outside leap years.
    return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}.ok();
}

}  // namespace

CSuplPuxvrhDlg::CSuplPuxvrhDlg(CSuplDoc& doc, CSuplPuxvrh& version, CWnd* pParent)
    : CMLDialog(IDD_SUPL_VERSION, pParent), m_doc(doc), m_version(version) {
    RegisterSuplVersionTemplate();
    OnCommandHandler(IDC_VERSION_PICK_FILE, BN_CLICKED, [this] { OnPickFile(); });
}

bool CSuplPuxvrhDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    // The last day is preset to the end of the year whatever the version held: 300 days give index
    // 299.
    m_version.m_nLastDay = m_doc.m_nDayCount - 1;
    if (m_doc.m_versions.m_versions.empty()) {
        // The first version holds the whole school year.
        m_version.m_nStartDay = 0;
        // The disabled fields still get their texts below, and OnOK reads the range back from
        // them.
        GetDlgItem(IDC_VERSION_FIRST_DATE)->EnableWindow(false);
        GetDlgItem(IDC_VERSION_LAST_DATE)->EnableWindow(false);
    }
    // A start day outside the year is shown as the document's current day; the version itself
    // keeps its value until OK.
    const int nFirst = m_version.m_nStartDay >= 0 && m_version.m_nStartDay < m_doc.m_nDayCount ? m_version.m_nStartDay
                                                                                               : m_doc.m_nCurrentDay;
    SetDlgItemText(IDC_VERSION_NAME, m_version.m_strName);
    SetDlgItemText(IDC_VERSION_FIRST_DATE, m_doc.DayDateText(nFirst));
    SetDlgItemText(IDC_VERSION_LAST_DATE, m_doc.DayDateText(m_version.m_nLastDay));
    SetDlgItemText(IDC_VERSION_SOURCE, m_version.m_strSourceName);
    return true;
}

// Returns whether the import succeeded. A file that was imported but yields no document still
// counts as taken, after a warning.
bool CSuplPuxvrhDlg::TakeFile(const std::string& path) {
    m_version.m_strFileName.clear();
    m_version.m_strSourceName.clear();
    const bool bTaken = m_version.ImportFile(path, static_cast<long long>(std::time(nullptr)));
    if (!bTaken) {
        tyvBox(TranslateId(2166), "", MB_OK | MB_ICONWARNING);
        // Both names end up empty after a failed import, so OnOK later refuses with the same
        // message for the missing file.
        m_version.m_strFileName.clear();
        m_version.m_strSourceName.clear();
    } else if (!m_version.GetDocument()) {
        tyvBox(TranslateId(2167), "", MB_OK | MB_ICONWARNING);  // stays chosen; applying refuses it
    }
    SetDlgItemText(IDC_VERSION_SOURCE, m_version.m_strSourceName);
    // The source name is only a proposal for an empty name field; a name already typed survives
    // picking another file.
    if (GetDlgItemText(IDC_VERSION_NAME).empty()) SetDlgItemText(IDC_VERSION_NAME, m_version.m_strSourceName);
    return bTaken;
}

void CSuplPuxvrhDlg::OnPickFile() {
    const auto path = AskOpenFileName(TranslateText("#1495"), {}, "Pux Files (*.pux)");
    // No path means the file chooser was left without a choice; the file taken before then stays.
    if (path) TakeFile(*path);
}

void CSuplPuxvrhDlg::OnOK() {
    const std::string first = GetDlgItemText(IDC_VERSION_FIRST_DATE), last = GetDlgItemText(IDC_VERSION_LAST_DATE);
    // Returning refuse(...) leaves OnOK before the base call, so the dialog stays open for a
    // correction.
    auto refuse = [](const std::string& text) { tyvBox(text, "", MB_OK | MB_ICONWARNING); };
    // The form of the dates is checked before they are looked up, so that a malformed date and a
    // real date outside the school year get different messages; the latter also names the
    // permitted range.
    if (!SuplVersionIsDate(first)) return refuse(TranslateText("#3907") + " : " + first);
    if (!SuplVersionIsDate(last)) return refuse(TranslateText("#3908") + " : " + last);
    const int nFirst = m_doc.ParseDayDate(first), nLast = m_doc.ParseDayDate(last);
    const std::string range = m_doc.DayDateText(0) + " - " + m_doc.DayDateText(m_doc.m_nDayCount - 1);
    if (nFirst < 0)
        return refuse(TranslateText("#3907") + " : " + first + "\r\n\r\n" + FormatTranslated("#3853", range));
    if (nLast < 0) return refuse(TranslateText("#3908") + " : " + last + "\r\n\r\n" + FormatTranslated("#3853", range));
    // The same day for both is accepted, as a version of one day.
    if (nFirst > nLast) return refuse(TranslateText("#3909"));
    const std::string name = GetDlgItemText(IDC_VERSION_NAME);
    if (m_version.m_strFileName.empty()) return refuse(TranslateId(2166));
    if (name.empty()) return refuse(TranslateId(2169));
    // Nothing can be refused from here on, so the three fields change together.
    m_version.m_nStartDay = nFirst;
    m_version.m_nLastDay = nLast;
    m_version.m_strName = name;
    CMLDialog::OnOK();
}

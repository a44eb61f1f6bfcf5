/*
 * Gathers the installed example files into one flat vector and lets the user pick a timetable from
 * it in a list dialog. ListDemoFiles walks the folders and tags each file with its pane, and the
 * dialog regroups that vector under captions. Since caption rows shift the positions, m_rows
 * translates a list row back to a file index, and it has to grow together with the list box. The
 * dialog opens nothing itself: OnOK stores the path and ends the dialog, and GetChosenPath hands
 * it out.
 */
#include "app/DemoFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/DialogTemplate.h"
#include "platform/Translate.h"

namespace {

namespace fs = std::filesystem;

// The first ".pux" must lie at index 1 or later: "a.pux" gives 1 and opens, a bare ".pux" gives 0
// and does not. The match is case-sensitive.
bool DemoFileOpens(const std::string& name) {
    const std::string::size_type n = name.find(".pux");
    return n != std::string::npos && n >= 1;
}

void DemoFilesListFolder(const fs::path& folder, const std::string& prefix, bool bSubFolders, int nKind,
                         std::vector<SDemoFile>& out) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    // Directory iteration has no defined order, so the entries are collected and sorted before
    // they are used. The error_code overloads end the loop on a failure instead of throwing, and
    // entries read until then are kept.
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return a.path().filename() < b.path().filename();
    });
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // The prefix grows with each level, so a file two folders down shows as
        // "country/old/a.pux". Files and folders share one sorted sequence, so a folder's content
        // appears at the folder's own place.
        if (entry.is_directory(ec)) {
            if (bSubFolders) DemoFilesListFolder(entry.path(), prefix + name + "/", true, nKind, out);
            continue;
        }
        if (name == "Demo files description.txt") continue;
        SDemoFile file;
        file.m_nKind = nKind;
        file.m_strShown = prefix + name;
        file.m_strPath = entry.path().string();
        file.m_bOpens = DemoFileOpens(name);
        out.push_back(std::move(file));
    }
}

const char* const kDemoFilesCaptions[] = {"#3046", "#3047", "#3048"};

void RegisterDemoFilesTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_DEMO_FILES;
        t.m_strCaption = "#3045";
        t.m_controls.push_back(
            {IDC_DEMO_FILES_LIST, EControlKind::ListBox, "", "", 0, DCS_NOTRANSLATE, {}, CRect(10, 10, 430, 310)});
        t.m_controls.push_back(
            {IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT | DCS_NOTRANSLATE, {}, CRect(250, 320, 335, 345)});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007", "", 0, 0, {}, CRect(345, 320, 430, 345)});
        t.m_size = CSize(440, 355);
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

std::vector<SDemoFile> ListDemoFiles(const std::string& programFolder) {
    const fs::path demos = fs::path(programFolder) / "demos";
    std::vector<SDemoFile> files;
    // Without sub-folders here, "advanced" is passed over and its files enter once, through the
    // next call.
    DemoFilesListFolder(demos, "", false, 0, files);
    DemoFilesListFolder(demos / "advanced", "", false, 0, files);
    DemoFilesListFolder(demos / "international", "", true, 1, files);
    DemoFilesListFolder(demos / "tutorial", "", false, 2, files);
    return files;
}

CDemoFilesDlg::CDemoFilesDlg(std::vector<SDemoFile> files, CWnd* pParent)
    : CMLDialog(IDD_DEMO_FILES, pParent), m_files(std::move(files)) {
    RegisterDemoFilesTemplate();
    // A double click takes the same route as the OK button, so the checks in OnOK hold for both.
    OnCommandHandler(IDC_DEMO_FILES_LIST, LBN_DBLCLK, [this] { OnOK(); });
}

bool CDemoFilesDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    CDialogControl* pList = GetDlgItem(IDC_DEMO_FILES_LIST);
    if (!pList) return true;
    // Each AddString needs its push_back, or rows and files drift apart. Kinds 0, 0, 2 give m_rows
    // -1, 0, 1, -1, 2; a pane without files gets no caption.
    m_rows.clear();
    int nFirstFile = -1;
    for (int nKind = 0; nKind < 3; ++nKind) {
        bool bCaption = false;
        for (std::size_t i = 0; i < m_files.size(); ++i) {
            if (m_files[i].m_nKind != nKind) continue;
            if (!bCaption) {
                pList->AddString(TranslateText(kDemoFilesCaptions[nKind]));
                m_rows.push_back(-1);
                bCaption = true;
            }
            pList->AddString("    " + m_files[i].m_strShown);
            // The size before the push_back is the row just added, which becomes the preselected
            // one.
            if (nFirstFile < 0 && m_files[i].m_bOpens) nFirstFile = static_cast<int>(m_rows.size());
            m_rows.push_back(static_cast<int>(i));
        }
    }
    if (nFirstFile >= 0) pList->SetCurSel(nFirstFile);
    return true;
}

void CDemoFilesDlg::OnOK() {
    const CDialogControl* pList = GetDlgItem(IDC_DEMO_FILES_LIST);
    const int nRow = pList ? pList->GetCurSel() : -1;
    // No selection gives -1 and a caption maps to -1; both return without EndDialog, so the dialog
    // stays open.
    if (nRow < 0 || nRow >= static_cast<int>(m_rows.size()) || m_rows[static_cast<std::size_t>(nRow)] < 0) return;
    const SDemoFile& file = m_files[static_cast<std::size_t>(m_rows[static_cast<std::size_t>(nRow)])];
    if (!file.m_bOpens) return;  // only timetables open; the dialog stays
    m_strChosen = file.m_strPath;
    EndDialog(IDOK);
}

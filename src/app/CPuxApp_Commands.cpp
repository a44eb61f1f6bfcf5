// CPuxApp: the application's own commands, the version and its periodic check, recent
// files and the documents the application keeps.

#include <minizip/unzip.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/COpenPasswordDlg.h"
#include "app/CPuxApp.h"
#include "app/DemoFiles.h"
#include "app/OpenPassword.h"
#include "document/Backup.h"
#include "document/CPuxDoc.h"
#include "document/FileRokObj.h"
#include "generation_ui/dlg/CGenerationCommands.h"
#include "platform/CProfile.h"
#include "platform/CTime.h"
#include "platform/DialogModel.h"
#include "platform/FileUtil.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "ui/CInputListDlg.h"
#include "ui/CMainFrame.h"
#include "ui/HelpLinks.h"

namespace {

constexpr int kVersionYear = 2025;
constexpr int kVersionMajor = 4;
constexpr int kVersionMinor = 1;
constexpr const char* kBuildTag = "2020a";
/// The periodic version check asks again after five days.
constexpr std::int64_t kVersionCheckInterval = 432000;
constexpr std::size_t kRecentFileCount = 8;

std::string UrlEncodeQueryValue(const std::string& value) {
    std::string out;
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

std::int64_t ParseStoredSeconds(const std::string& text) {
    try {
        std::size_t used = 0;
        const long long n = std::stoll(text, &used);
        return used == text.size() ? n : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

std::string CPuxApp::BuildWebAddress(const std::string& path,
                                     const std::vector<std::pair<std::string, std::string>>& query) const {
    std::string url = m_strWebSite + path;
    char separator = '?';
    for (const auto& [name, value] : query) {
        url += separator + name + "=" + UrlEncodeQueryValue(value);
        separator = '&';
    }
    return url;
}

std::string CPuxApp::GetVersionString(bool bDotForm) {
    m_strBuildTag = kBuildTag;
    if (bDotForm) return std::to_string(kVersionYear) + "." + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor);
    return std::to_string(kVersionYear) + " ";
}

std::string CPuxApp::GetAppTitle() const {
    const std::string name = m_bSubstMode ? TranslateText("#2119") : TranslateId(62559);
    return name + " " + std::to_string(kVersionYear) + " ";
}

void CPuxApp::ApplyAppTitle() {
    if (!m_pHost || !m_pHost->HasMainWindow()) return;
    std::string title = GetAppTitle();
    if (title.compare(0, 3, "Tyv") != 0 || title.size() <= 8) return;
    // The open timetable is named after the program, with a star while it has unsaved changes.
    if (const CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument()) {
        const std::string path = pDoc->GetPathName();
        std::string name = path.empty() ? pDoc->GetTitle() : std::filesystem::path(path).filename().string();
        if (!name.empty()) title += "- " + name + (pDoc->IsModified() ? " *" : "");
    }
    m_pHost->SetMainWindowTitle(title);
}

void CPuxApp::PeriodicVersionCheck() {
    if (m_bBatchGenerate || m_commandLine.m_bBatchSwitch) return;
    // The check reaches the network: only with the user's consent in the settings, only
    // when an update service is plugged in, and only with a window to ask in.
    if (!IsWebContactAllowed() || !m_services.m_versionCheck || !m_pHost) return;
    const std::int64_t now = CTime::GetCurrentTime().GetTime();
    std::string stored = GetProfileString("versioncheck", "last");
    if (stored.empty()) {
        stored = std::to_string(now);
        WriteProfileString("versioncheck", "last", stored);
    }
    const std::int64_t elapsed = now - ParseStoredSeconds(stored);
    if (elapsed < 0 || elapsed <= kVersionCheckInterval) return;
    WriteProfileString("versioncheck", "last", std::to_string(now));
    if (tyvBox(TranslateText("#3010"), "", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_bLoadingDocument = true;
    std::unique_ptr<CPuxDoc> pDoc = LoadRecentDocumentCopy();
    m_bLoadingDocument = false;
    m_services.m_versionCheck(pDoc.get());
    if (pDoc) pDoc->OnCloseDocument();
}

void CPuxApp::OnCheckForUpdates() {
    CPuxDoc* pDoc = m_bSubstMode ? nullptr : GetActiveFrameDocument();
    const bool bResult = m_services.m_versionCheck && m_services.m_versionCheck(pDoc);
    if (bResult) return;
    if (!m_strWebSite.empty())
        ShellOpen(m_strWebSite);
    else
        tyvBox("The program's website is not set: the settings name none ([Web] Site).", "",
               MB_OK | MB_ICONINFORMATION);
}

std::unique_ptr<CPuxDoc> CPuxApp::LoadRecentDocumentCopy() {
    const auto it = std::find_if(m_recentFiles.begin(), m_recentFiles.end(), [](const std::string& s) { return !s.empty(); });
    if (it == m_recentFiles.end()) return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*it, ec)) return nullptr;
    const bool bWasQuiet = IsQuietMode();
    SetQuietMode(true);
    auto pDoc = std::make_unique<CPuxDoc>();
    const bool bRead = pDoc->ReadDocumentFile(*it);
    SetQuietMode(bWasQuiet);
    // Nobody gave the open password of this copy: nothing of it is looked at.
    if (!bRead || !pDoc->m_strPassword.empty()) {
        pDoc->OnCloseDocument();
        return nullptr;
    }
    return pDoc;
}

bool CPuxApp::OpenRecentFile(int nCommandId) {
    if (m_bSubstMode) return false;
    if (nCommandId < kFirstRecentFileCommand || nCommandId > kLastRecentFileCommand) return false;
    const std::size_t index = static_cast<std::size_t>(nCommandId - kFirstRecentFileCommand);
    if (index < m_recentFiles.size()) {
        const std::string path = m_recentFiles[index];
        if (CPuxDoc* pDoc = OpenDocumentFile(path))
            AppendActionTrail("o:" + pDoc->GetPathName());
        else if (m_pMainFrame)
            TellLastOpenError();
    }
    return true;
}

void CPuxApp::OnDemoFiles() {
    if (m_bSubstMode) return;
    CDemoFilesDlg dlg(ListDemoFiles(m_strProgramFolder));
    if (dlg.DoModal() != IDOK || dlg.GetChosenPath().empty()) return;
    if (CPuxDoc* pDoc = OpenDocumentFile(dlg.GetChosenPath())) {
        AppendActionTrail("od:" + pDoc->GetPathName());
        return;
    }
    TellLastOpenError();
}

void CPuxApp::OpenHelp() { OpenHelpLink(m_bSubstMode ? "?SubstHelp" : ""); }

CPuxDoc* CPuxApp::OpenDocumentFile(const std::string& path) { return OpenTimetable(path, true); }

CPuxDoc* CPuxApp::OpenDocumentCopy(const std::string& path, const std::string& title) {
    CPuxDoc* pDoc = OpenTimetable(path, false);
    if (!pDoc) return nullptr;
    // A copy: saving asks for a file of the user's, so the copy is never written over.
    pDoc->SetPathName("");
    pDoc->SetTitle(title);
    pDoc->SetModifiedFlag(true);
    ShowDocumentInFrame();
    return pDoc;
}

CPuxDoc* CPuxApp::OpenTimetable(const std::string& path, bool bRecentFile) {
    m_strLastOpenError.clear();
    m_bLastOpenErrorTold = false;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        m_strLastOpenError = "The file " + path + " does not exist.";
        return nullptr;
    }
    // The document keeps the whole path: a name given relative to the folder the program was
    // started in would name another file in the recent-file list of a later start, and its
    // backups would all be named "noname" (the base name is what follows the last separator).
    const std::filesystem::path whole = std::filesystem::absolute(path, ec);
    const std::string strOpened = ec ? path : whole.lexically_normal().string();
    // A timetable the window has open already is shown, not read a second time: two copies of
    // one file would let the older one be saved over the newer (a batch generates every file
    // it is given, the same one twice too; a copy, a recovered one or a restored backup, is
    // always read anew).
    if (!m_bBatchGenerate && bRecentFile)
        for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
            const std::string open = (*it)->GetPathName();
            std::error_code ecSame;
            if (open.empty() || !(open == strOpened || std::filesystem::equivalent(open, strOpened, ecSame))) continue;
            std::unique_ptr<CPuxDoc> pOpen = std::move(*it);
            m_documents.erase(it);
            m_pLastOpenedDoc = pOpen.get();
            m_documents.push_back(std::move(pOpen));
            AddToRecentFiles(open);
            ShowDocumentInFrame();
            return m_pLastOpenedDoc;
        }
    // Anything else that is not a timetable file (a folder, a pipe) is named by the open.
    auto pDoc = std::make_unique<CPuxDoc>();
    // A batch generation only reads the files it opens (its timetables are saved as new
    // files), so the file on disk needs no backup copy there, and the window's list of recent
    // files is left as it is.
    if (!(m_bBatchGenerate ? pDoc->ReadDocumentFile(strOpened) : pDoc->OnOpenDocument(strOpened))) {
        m_strLastOpenError = pDoc->GetLastError();
        m_bLastOpenErrorTold = true;  // the read says why in a box of its own
        pDoc->OnCloseDocument();
        return nullptr;
    }
    // The open password is asked before anything of the document is shown or generated.
    pDoc->m_bUnlocked = pDoc->m_strPassword.empty() || AskOpenPassword(*pDoc, path);
    if (!pDoc->m_bUnlocked) {
        pDoc->OnCloseDocument();
        return nullptr;
    }
    if (bRecentFile && !m_bBatchGenerate) AddToRecentFiles(pDoc->GetPathName().empty() ? strOpened : pDoc->GetPathName());
    pDoc->SetGenerationFrontEnd(m_pGenerationCommands.get());
    m_pLastOpenedDoc = pDoc.get();
    m_documents.push_back(std::move(pDoc));
    ShowDocumentInFrame();
    return m_pLastOpenedDoc;
}

void CPuxApp::TellLastOpenError() {
    if (!m_bLastOpenErrorTold) tyvBox(m_strLastOpenError, "", MB_OK | MB_ICONERROR);
}

bool CPuxApp::AskOpenPassword(const CPuxDoc& doc, const std::string& path) {
    const std::string strName = std::filesystem::path(path).filename().string();
    if (m_pHost) {
        COpenPasswordDlg dlg(doc.m_strPassword, strName);
        if (dlg.DoModal() == IDOK) return true;
        // Cancelled: nothing opens.
        m_strLastOpenError = "The password of " + path + " was not given; the file was not opened.";
        return false;
    }
    // Without a window (the batch): on the terminal, never from a pipe or a file.
    const EOpenPasswordAnswer answer =
        AskOpenPasswordOnTerminal(doc.m_strPassword, path, std::cerr, m_nPasswordInputFd);
    if (answer == EOpenPasswordAnswer::Right) return true;
    m_strLastOpenError = DescribeOpenPasswordRefusal(answer, path);
    return false;
}

std::vector<CPuxDoc*> CPuxApp::GetOpenDocuments() const {
    std::vector<CPuxDoc*> docs;
    for (const auto& p : m_documents) docs.push_back(p.get());
    return docs;
}

namespace {

std::string AppCommandsLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// The text with every "." and ":" turned into "_" (a time text as part of a file name).
std::string AppCommandsReplaceDotsAndColons(std::string text) {
    for (char& c : text)
        if (c == '.' || c == ':') c = '_';
    return text;
}

/// The first entry of the zip archive written to the file; false when it cannot be read.
bool AppCommandsExtractFirstEntry(const std::string& zipPath, const std::string& outPath) {
    unzFile zf = unzOpen64(zipPath.c_str());
    if (!zf) return false;
    bool bOk = unzGoToFirstFile(zf) == UNZ_OK && unzOpenCurrentFile(zf) == UNZ_OK;
    std::string bytes;
    if (bOk) {
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zf, buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
            if (bytes.size() > CPuxDoc::kMaxDocumentBytes) {
                n = -1;
                break;
            }
        }
        bOk = n == 0 && unzCloseCurrentFile(zf) == UNZ_OK;
    }
    unzClose(zf);
    return bOk && WriteStringToFile(outPath, bytes);
}

}  // namespace

bool CPuxApp::RestoreTimetableBackup() {
    m_bNewDocumentFromCommand = false;
    CReportLayout layout;
    layout.m_columns = {{kFileRokColumnPath, "#3738", 80}, {kFileRokColumnTime, "#3739", 30}};
    layout.m_nSortColumnId = kFileRokColumnTime;
    layout.m_bSortDecreasing = true;
    CObList files;
    ScanFolderForFiles([] { return std::make_unique<CFileRokObj>(); }, files, GetBackupFolder(), "*.ziptt");
    for (CObject* p : files) static_cast<CFileRokObj*>(p)->ReadFileTime();
    CInputListDlg dlg(&layout, &files, TranslateText("#2544"));
    const int nResult = dlg.DoModal();
    // The chosen record is taken out of the list and the others deleted; a cancel deletes all.
    std::unique_ptr<CRokObject> pChosen(nResult == IDOK ? dlg.TakeSelection() : nullptr);
    for (CObject* p : files) delete p;
    files.RemoveAll();
    auto* pFile = dynamic_cast<CFileRokObj*>(pChosen.get());
    if (!pFile) return false;
    const std::string extracted = m_strTempFolder + "restored_backup.pux";
    if (!AppCommandsExtractFirstEntry(pFile->m_strPath, extracted)) {
        tyvBox("The backup " + pFile->m_strPath + " cannot be read.", "", MB_OK | MB_ICONERROR);
        return false;
    }
    CPuxDoc* pDoc = OpenTimetable(extracted, false);
    if (!pDoc) {
        TellLastOpenError();
        return false;
    }
    const std::string title = "Backup recovered from " + pFile->m_strTimeText;
    pDoc->SetPathName(m_strTempFolder + AppCommandsReplaceDotsAndColons(title));
    pDoc->SetTitle(title);
    ShowDocumentInFrame();
    return true;
}

void CPuxApp::AddToRecentFiles(const std::string& path) {
    if (path.empty()) return;
    // Files of the program's temporary folders (restored backups, extracted copies) are no
    // files of the user's.
    const std::string lower = AppCommandsLower(path);
    if (!m_strTempFolder.empty() && lower.find(AppCommandsLower(m_strTempFolder)) != std::string::npos) return;
    if (!m_strProgramFolder.empty() && lower.find(AppCommandsLower(m_strProgramFolder + "temp")) != std::string::npos)
        return;
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path), m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > kRecentFileCount) m_recentFiles.resize(kRecentFileCount);
    for (std::size_t i = 0; i < kRecentFileCount; ++i)
        WriteProfileString("Recent File List", "File" + std::to_string(i + 1), i < m_recentFiles.size() ? m_recentFiles[i] : "");
    if (m_pMainFrame) m_pMainFrame->SetRecentFiles(m_recentFiles);
}

// The document's hooks into the file life cycle: new, open, save, the question
// whether to save changes, close, and the load test.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <string_view>
#include <system_error>

#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/FileChooser.h"
#include "platform/MessageBox.h"
#include "platform/SafeFile.h"
#include "platform/Translate.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

constexpr int kSaveChangesPromptId = 61699;  // the framework's "save changes to %1?" prompt

// The framework's prompt text as a string resource; a headless run without language
// files gets an English text for it.
void EnsureFileTexts() {
    static const bool s_bDone = [] {
        RegisterStringResource(kSaveChangesPromptId, "#1763");
        if (TranslateText("#1763") == "#1763") RegisterTranslation("#1763", "Save changes to %1?");
        return true;
    }();
    (void)s_bDone;
}

std::string FileTitleOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

/// What a path names when it is not a plain file, for the reason of a refused open.
const char* DocFileKindText(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a plain file";
}

/// Reads from the descriptor onto the end of out until the file ends or out holds nMax bytes;
/// false with errno kept on failure. The reads go straight into out, whose room is taken for
/// nHint bytes (the file's size) and one more at once (the last read finds the end there), so
/// a document is neither copied from a chunk nor moved by a chain of doublings.
bool DocFileReadUpTo(int fd, std::size_t nMax, Bytes& out, std::size_t nHint) {
    std::size_t nUsed = out.size();
    bool bOk = true;
    while (nUsed < nMax) {
        if (nUsed == out.size()) {
            // A file that grew past its size while read goes on by doublings.
            const std::size_t nRoom = nHint >= nUsed ? nHint + 1 : nUsed + std::max<std::size_t>(nUsed, 65536);
            out.resize(std::min(nMax, nRoom));
        }
        const ssize_t n = ::read(fd, out.data() + nUsed, out.size() - nUsed);
        if (n < 0) {
            if (errno == EINTR) continue;
            bOk = false;
            break;
        }
        if (n == 0) break;
        nUsed += static_cast<std::size_t>(n);
    }
    out.resize(nUsed);
    return bOk;
}

/// True when the first bytes can begin a timetable this program reads: a version 0..kNewestReadableFileVersion
/// and, from 248 on, the opening magic. Anything else is left to the archive reader on
/// these bytes alone, which refuses it with its usual message.
bool DocFileHeaderLooksRight(const Bytes& head) {
    try {
        CArchive ar(head);
        std::int32_t nVersion = 0;
        ar >> nVersion;
        if (nVersion < 0 || nVersion > kNewestReadableFileVersion) return false;
        if (nVersion < 248) return true;
        std::string magic;
        ar >> magic;
        return magic == "ZELQA";
    } catch (const CArchiveException&) {
        return false;
    }
}
}  // namespace

CPuxDoc::FileReadResult CPuxDoc::ReadTimetableBytes(const std::string& path, Bytes& out, std::string& reason) {
    out.clear();
    reason.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        reason = errno == ENOENT ? "The file " + path + " does not exist."
                                 : "The file " + path + " cannot be read: " + std::strerror(errno) + ".";
        return FileReadResult::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = path + " is " + DocFileKindText(st.st_mode) + ", not a timetable file.";
        return FileReadResult::Unreadable;
    }
    // Non-blocking, so that a pipe put in the file's place meanwhile cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        reason = "The file " + path + " cannot be read: " + std::strerror(errno) + ".";
        return FileReadResult::Unreadable;
    }
    FileReadResult result = FileReadResult::Read;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = path + " is " + DocFileKindText(st.st_mode) + ", not a timetable file.";
        result = FileReadResult::Unreadable;
    } else if (!DocFileReadUpTo(fd, kHeaderCheckBytes, out, static_cast<std::size_t>(st.st_size))) {
        reason = "The file " + path + " cannot be read: " + std::strerror(errno) + ".";
        result = FileReadResult::Unreadable;
    } else if (!DocFileHeaderLooksRight(out)) {
        result = FileReadResult::HeaderOnly;  // the caller lets the archive reader refuse it
    } else if (static_cast<std::uint64_t>(st.st_size) > kMaxDocumentBytes) {
        reason = "The file " + path + " is too large for a timetable (" + std::to_string(st.st_size) + " bytes).";
        result = FileReadResult::Unreadable;
    } else {
        if (!DocFileReadUpTo(fd, kMaxDocumentBytes + 1, out, static_cast<std::size_t>(st.st_size))) {
            reason = "The file " + path + " cannot be read: " + std::strerror(errno) + ".";
            result = FileReadResult::Unreadable;
        } else {
            if (out.size() > kMaxDocumentBytes) {
                reason = "The file " + path + " is too large for a timetable.";
                result = FileReadResult::Unreadable;
            }
        }
    }
    ::close(fd);
    if (result == FileReadResult::Unreadable) out.clear();
    return result;
}

bool CPuxDoc::OnNewDocument() {
    m_strPathName.clear();
    m_bLoadFailed = false;
    SetModifiedFlag(false);
    return true;
}

bool CPuxDoc::OnOpenDocument(const std::string& path) {
    // The file as it is on disk is backed up first, whatever it turns out to be.
    SaveLocalBackup(path, false, "open");
    m_bUnlocked = false;
    return ReadDocumentFile(path);
}

bool CPuxDoc::ReadDocumentFile(const std::string& path) {
    m_strLastError.clear();
    m_strPathName.clear();
    m_bLoadFailed = true;  // until the load has gone through
    FileReadResult read = FileReadResult::Unreadable;
    try {
        Bytes bytes;
        read = ReadTimetableBytes(path, bytes, m_strLastError);
        if (read == FileReadResult::Unreadable) {
            tyvBox(m_strLastError, "", MB_OK | MB_ICONERROR);
            return false;
        }
        m_nFileBytes = bytes.size();
        CArchive ar(std::move(bytes));
        if (!SerializeDocument(this, ar)) {
            m_strLastError = "The file " + path + " was saved by a newer version of the program.";
            return false;
        }
        if (read == FileReadResult::HeaderOnly) {
            // The reader accepted a start the header check refused: never half a file.
            CArchive::ThrowBadFormat("Bad format version");
        }
    } catch (const CUserException&) {
        m_strLastError = "The file " + path + " is not a timetable document.";
        return false;
    } catch (const CArchiveException& e) {
        // The reader's own words name the item it stopped at; the user is told first what
        // the file is: no timetable at all (its start cannot begin one), or one that ends early.
        if (read == FileReadResult::HeaderOnly)
            m_strLastError = "The file " + path + " is not a timetable file (" + e.what() + ").";
        else if (e.m_cause == CArchiveException::endOfFile)
            m_strLastError = "The file " + path +
                             " cannot be read: it ends too early, so it is incomplete or damaged (" + e.what() + ").";
        else
            m_strLastError = "The file " + path + " cannot be read: " + e.what() + ".";
        tyvBox(m_strLastError, "", MB_OK | MB_ICONERROR);
        return false;
    } catch (const std::bad_alloc&) {
        m_strLastError = "The file " + path + " cannot be read: not enough memory.";
        tyvBox(m_strLastError, "", MB_OK | MB_ICONERROR);
        return false;
    }
    m_bLoadFailed = false;
    m_strPathName = path;
    m_strTitle = FileTitleOf(path);
    SetModifiedFlag(false);
    return true;
}

bool CPuxDoc::OnSaveDocument(const std::string& path) {
    m_strLastError.clear();
    if (m_bLoadFailed) {
        // What a failed open left behind is no timetable: never write it anywhere.
        m_strLastError = "This document was not loaded completely and cannot be saved.";
        tyvBox(m_strLastError, "", MB_OK | MB_ICONERROR);
        return false;
    }
    ClearPickedLesson();

    if (!m_strPassword.empty()) {
        // Yes keeps the password, No saves without it, Cancel does not save.
        const int nAnswer = tyvBox(TranslateText("#3761"), "", MB_YESNOCANCEL | MB_ICONQUESTION);
        if (nAnswer == IDCANCEL) return false;
        if (nAnswer == IDNO) m_strPassword.clear();
    }

    // A failed save leaves the document as it was: modified, with its old times.
    const bool bWasModified = m_bModified;
    const bool bWasReset = m_bResetEditingTime;
    const CTime timeSaved = m_timeSaved;
    const CTimeSpan spanEditing = m_spanEditing;
    const std::string stampSaved = m_strStampSaved;
    std::string reason;
    bool bSaved = false;
    CArchive ar;
    // The file comes out about as large as it was read or last written: one buffer of that
    // size and a little more, not a chain of doublings, each copied and left behind.
    if (m_nFileBytes > 0) ar.Reserve(m_nFileBytes + m_nFileBytes / 8 + 4096);
    // The backup of the bytes is compressed and written while the file is written and flushed
    // (the flush mostly waits for the disk): a save waits for the longer of the two, not for
    // both one after the other. It stays only when the file is saved.
    std::future<std::string> backup;
    try {
        SerializeDocument(this, ar);
        m_nFileBytes = ar.GetBuffer().size();
        try {
            backup = std::async(std::launch::async,
                                [this, &path, &ar] { return SaveLocalBackupOfWritten(path, ar.GetBuffer(), "save"); });
        } catch (const std::system_error&) {
            // No thread for it: it is made after the save.
        }
        bSaved = SafeFile::Replace(path, ar.GetBuffer(), reason);
    } catch (const std::exception& e) {
        reason = e.what();
    }
    std::string strBackup;
    if (backup.valid())
        strBackup = backup.get();
    else if (bSaved)
        strBackup = SaveLocalBackupOfWritten(path, ar.GetBuffer(), "save");
    if (!bSaved && !strBackup.empty()) {
        std::error_code ec;
        std::filesystem::remove(strBackup, ec);
    }
    if (!bSaved) {
        m_bModified = bWasModified;
        m_bResetEditingTime = bWasReset;
        m_timeSaved = timeSaved;
        m_spanEditing = spanEditing;
        m_strStampSaved = stampSaved;
        m_strLastError = "The file " + path + " cannot be saved: " + reason + ".";
        tyvBox(m_strLastError, "", MB_OK | MB_ICONERROR);
        return false;
    }
    m_strPathName = path;
    m_strTitle = FileTitleOf(path);
    return true;
}

bool CPuxDoc::DoFileSave() {
    if (m_strPathName.empty()) {
        m_strLastError = "The document has no file name yet.";
        return false;
    }
    return OnSaveDocument(m_strPathName);
}

std::string CPuxDoc::GetProposedFileName() const {
    if (!m_strPathName.empty()) return m_strPathName;
    std::string name = m_pRok ? m_pRok->m_CustomFields.GetValue("#1166") : std::string();
    // Letters a file name cannot hold become "_"; blanks and dots do not end it.
    for (char& c : name)
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 32)
            c = '_';
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    if (name.empty()) name = m_strTitle.empty() ? "Untitled" : m_strTitle;
    return name + ".pux";
}

bool CPuxDoc::DoFileSaveAs(const std::string& proposed) {
    m_strLastError.clear();
    const std::optional<std::string> chosen =
        AskSaveFileName(TranslateText("#1589"), proposed.empty() ? GetProposedFileName() : proposed, "*.pux");
    if (!chosen || chosen->empty()) return false;
    std::string path = *chosen;
    const std::string ending = ".pux";
    const bool bHasEnding =
        path.size() > ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
    if (!bHasEnding) path += ending;
    if (!OnSaveDocument(path)) return false;
    // The window that asked may be a dialog over the main window (the new-timetable wizard):
    // the main window's title names the file now, not when that dialog closes.
    const SPuxDocEnvironment& env = GetPuxDocEnvironment();
    if (env.m_SavedAs) env.m_SavedAs(this);
    return true;
}

bool CPuxDoc::SaveModified() {
    if (!IsModified()) return true;
    EnsureFileTexts();
    std::string name;
    if (!m_strPathName.empty())
        name = FileTitleOf(m_strPathName).substr(0, 260);
    else
        name = m_strTitle.empty() ? "Untitled" : m_strTitle;
    const int nAnswer = tyvBox(FormatTranslatedId(kSaveChangesPromptId, name), "", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL) return false;
    if (nAnswer == IDYES) return m_strPathName.empty() ? DoFileSaveAs(GetProposedFileName()) : DoFileSave();
    return true;
}

void CPuxDoc::OnCloseDocument() {
    StopAnalysisThread();
    m_Views.clear();
    const SPuxDocEnvironment& env = GetPuxDocEnvironment();
    if (env.m_RefreshControls) env.m_RefreshControls(nullptr);
}

bool CPuxDoc::OnTestLoadFile(const std::string& path) {
    auto pScratch = std::make_unique<CPuxDoc>();
    return pScratch->OnOpenDocument(path);
}

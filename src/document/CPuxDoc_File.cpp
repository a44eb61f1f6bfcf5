// The document's hooks into the file life cycle: new, open, save, the question
// whether to save changes, close, and the load test.

#include <filesystem>

#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"

namespace {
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
}  // namespace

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
    try {
        CArchive ar(std::filesystem::path(path), CArchive::load);
        if (!SerializeDocument(this, ar)) {
            m_strLastError = "The file " + path + " was saved by a newer version of the program.";
            return false;
        }
    } catch (const CUserException&) {
        m_strLastError = "The file " + path + " is not a timetable document.";
        return false;
    } catch (const CArchiveException& e) {
        m_strLastError = "The file " + path + " cannot be read: " + e.what();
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
    try {
        CArchive ar(std::filesystem::path(path), CArchive::store);
        SerializeDocument(this, ar);
        ar.Close();  // temporary file renamed over the old one
    } catch (const std::exception& e) {
        m_bModified = bWasModified;
        m_bResetEditingTime = bWasReset;
        m_timeSaved = timeSaved;
        m_spanEditing = spanEditing;
        m_strStampSaved = stampSaved;
        m_strLastError = "The file " + path + " cannot be saved: " + e.what();
        tyvBox(m_strLastError, "", MB_OK | MB_ICONERROR);
        return false;
    }
    SaveLocalBackup(path, false, "save");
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
    if (nAnswer == IDYES) return DoFileSave();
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

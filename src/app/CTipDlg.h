#pragma once
// CTipDlg: the tip of the day. One tip at a time from the installation's tip file of the
// user's language ("resources/tips/tips_<code>.txt" of the program folder); the position where
// the reader stopped is kept in the profile ("Tip": "FilePos", with the file's "TimeStamp", so
// a new tip file starts again at its first tip).
//
// Tip files: one tip per line; a line that begins with a blank, a tab or ";", and an empty
// line, are skipped; after the last tip the reader starts again at the top.

#include <cstdio>
#include <string>

#include "ui/CMLDialog.h"

inline constexpr int IDD_TIP = 108;
inline constexpr int IDC_TIP_TEXT = 1004;
inline constexpr int IDC_TIP_STARTUP = 1001;
inline constexpr int IDC_TIP_NEXT = 1002;

/// The tip file's name for a user-interface language letter ("tips_en.txt" for the others).
std::string GetTipFileName(int nLanguageLetter);

/// Reads the tips of one file from a byte position on, wrapping at the end.
class CTipReader {
public:
    CTipReader() = default;
    ~CTipReader();
    CTipReader(const CTipReader&) = delete;
    CTipReader& operator=(const CTipReader&) = delete;

    /// Opens the file; false when it cannot be read.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_pFile != nullptr; }
    /// The file's time stamp: when it was made, as "Wed Jan  2 02:03:55 1980".
    std::string GetTimeStamp() const;
    bool Seek(long nPosition);
    long GetPosition() const;
    /// The next tip with its line end; empty when the file holds no tip at all.
    std::string ReadNextTip();

private:
    std::FILE* m_pFile = nullptr;
    std::string m_strPath;
};

class CTipDlg : public CMLDialog {
public:
    /// programFolder ends with "/"; the letter picks the tip file.
    CTipDlg(const std::string& programFolder, int nLanguageLetter, CWnd* pParent = nullptr);
    /// Stores the position reached.
    ~CTipDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    const std::string& GetTip() const { return m_strTip; }

private:
    void ShowNextTip();

    bool m_bStartup = true;
    std::string m_strTip;
    CTipReader m_reader;
};

#pragma once
// CConsoleProgress: the progress display of a run without a user interface. On a
// terminal it keeps one line up to date ("\r" and the label with the share); when the
// output is not a terminal it prints nothing.

#include <cstdio>
#include <string>

#include "engine/model/IGeneratorHost.h"

class CConsoleProgress : public IGeneratorProgress {
public:
    /// Writes to the stream (standard error when null) when it is a terminal, or always with bForce.
    explicit CConsoleProgress(std::string strLabel, std::FILE* pStream = nullptr, bool bForce = false);
    ~CConsoleProgress() override;

    void SetRange(int nLower, int nUpper) override;
    void SetProgress(int nPosition) override;
    void PumpMessages() override {}

    /// Shows a text of its own on the line, after the label: "label: text".
    void SetText(const std::string& strText);
    /// True when the display writes (a terminal, or forced).
    bool IsActive() const { return m_bActive; }

    /// The line last written, without "\r" (empty when nothing was written).
    const std::string& GetLastLine() const { return m_strLast; }

private:
    void WriteLine(const std::string& strLine);

    std::string m_strLabel;
    std::FILE* m_pStream;
    bool m_bActive;
    int m_nLower = 0;
    int m_nUpper = 100;
    std::string m_strLast;
};

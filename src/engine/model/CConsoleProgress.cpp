/*
 * SetProgress and SetText build a labelled text, and WriteLine puts it over the previous one on
 * the same line.
 */
#include "engine/model/CConsoleProgress.h"

#include <unistd.h>

// The terminal test reads m_pStream, so that member must stay declared before m_bActive.
CConsoleProgress::CConsoleProgress(std::string strLabel, std::FILE* pStream, bool bForce)
    : m_strLabel(std::move(strLabel)), m_pStream(pStream ? pStream : stderr),
      m_bActive(bForce || ::isatty(::fileno(m_pStream)) != 0) {}

// Ends the line that WriteLine leaves open, so later output starts on a fresh one.
CConsoleProgress::~CConsoleProgress() {
    if (m_bActive && !m_strLast.empty()) {
        std::fputc('\n', m_pStream);
        std::fflush(m_pStream);
    }
}

void CConsoleProgress::SetRange(int nLower, int nUpper) {
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void CConsoleProgress::SetProgress(int nPosition) {
    if (!m_bActive) return;
    WriteLine(m_strLabel + ": " + FormatProgressPercent(nPosition, m_nLower, m_nUpper));
}

void CConsoleProgress::SetText(const std::string& strText) {
    if (!m_bActive) return;
    WriteLine(m_strLabel + ": " + strText);
}

void CConsoleProgress::WriteLine(const std::string& strLine) {
    if (strLine == m_strLast) return;
    // The new line is padded to cover a longer old one.
    std::string strOut = "\r" + strLine;
    // With 12 characters shown and 9 new ones, 3 spaces wipe the rest.
    if (m_strLast.size() > strLine.size()) strOut += std::string(m_strLast.size() - strLine.size(), ' ');
    std::fputs(strOut.c_str(), m_pStream);
    std::fflush(m_pStream);
    m_strLast = strLine;
}

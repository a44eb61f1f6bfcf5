// The generator's statistics: the timer table, the run counters and their reset, the
// developer report, the statistics tree, the status text and the batch run's appends.

#include <cstdio>
#include <ctime>
#include <mutex>

#include "core/Importance.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/IGeneratorHost.h"
#include "engine/model/ProcessorCores.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "model/IRokDocument.h"

namespace {

// Keeps the generator's run figures and turns them into text. InitGeneratorTimers names and zeroes
// the timer table, ResetStatistics clears the run counters, and GetDeveloperReport formats both,
// then calls BuildStatisticsXml to refill the m_Statistics tree and appends that tree's XML as its
// last section. Percentages are taken against timer 0, so its entry serves as the whole. The
// status text and the shown card sit apart from the figures, behind m_StatusMutex, and are passed
// in and out as copies.
constexpr const char* kStatsTimerNames[26] = {
    "ries_bts",
    "Update struktur",
    "GetRiesenia",
    "PridelBody",
    "Optimize local",
    "Optimize global",
    "Ries T0",
    "Ries T0 fail",
    "Ries T2",
    "Ries T2 fail",
    "JS Lock",
    "JS Wait",
    "MC Wait",
    "Slave vetvy",
    "MC read packet",
    "MC write packet",
    "Backtrack_Kolizie_MinTries",
    "Backtrack_Kolizie_Fatal",
    "Backtrack_Ries_Riesenie",
    "Backtrack_Vykop",
    "Backtrack_Riesenia_Get",
    "Backtrack_Riesenia_VymazDuplikaty",
    "Backtrack_Riesenia_Sort",
    "Backtrack_Riesenia_Puxhadzuj",
    "Algoritmus_Ries3_Sort",
    "JIT_Compile",
};

// With more lessons than this BuildStatisticsXml leaves the tree empty; exactly 1000 still gets
// one.
constexpr int kStatsMaxLessons = 1000;

/// The value with the given number of decimals.
std::string StatsFixed(double dValue, int nDecimals) {
    // snprintf cuts the text to 63 characters plus the terminator, so a huge value loses its tail
    // instead of overrunning the buffer.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", nDecimals, dValue);
    return buf;
}

/// Blanks in front until the text is at least nWidth characters long.
std::string StatsPadLeft(std::string strText, std::size_t nWidth) {
    if (strText.size() < nWidth) strText.insert(0, nWidth - strText.size(), ' ');
    return strText;
}

/// A quotient in single precision; 0 when the divisor is 0 (nothing to divide yet).
float StatsQuotient(double dNumerator, double dDivisor) {
    if (dDivisor == 0.0) return 0.0f;
    return static_cast<float>(dNumerator) / static_cast<float>(dDivisor);
}

std::string StatsYesNo(bool b) { return b ? "Y" : "N"; }

/// The date and time in the user's default locale.
std::string StatsNowText() {
    const std::time_t now = std::time(nullptr);
    std::tm tmNow{};
    localtime_r(&now, &tmNow);
    char buf[128];
    // strftime returns 0 when the text does not fit, and the buffer's content is then unspecified,
    // so it must not be returned.
    if (std::strftime(buf, sizeof buf, "%c", &tmNow) == 0) return {};
    return buf;
}

/// A plain file name: no folder part, not "." or "..", not empty.
bool StatsIsPlainFileName(const std::string& strName) {
    if (strName.empty() || strName == "." || strName == "..") return false;
    // Both separators are refused on every platform. Dots inside a name are fine: "a..b" passes,
    // since only the whole names "." and ".." are turned away.
    return strName.find('/') == std::string::npos && strName.find('\\') == std::string::npos;
}

}  // namespace

void InitGeneratorTimers(GeneratorTimerTable& timers) {
    for (int i = 0; i < kGeneratorTimerCount; ++i) {
        SGeneratorTimer& timer = timers[static_cast<std::size_t>(i)];
        timer.m_nTime = 0;
        timer.m_nCount = 0;
        // The name table covers indexes 0 to 25, and later slots are numbered from zero again: 26
        // becomes "Temp0", 27 "Temp1". The literal 26 here must stay equal to the size of
        // kStatsTimerNames, or names are read past its end or skipped.
        timer.m_strName = i < 26 ? std::string(kStatsTimerNames[i]) : "Temp" + std::to_string(i - 26);
    }
}

void CAlgoritmus::InitTimers() { InitGeneratorTimers(m_aTimers); }

// Zeroes the counters only. The timers keep their times and counts until InitTimers runs, so a
// fresh start of both needs both calls.
void CAlgoritmus::ResetStatistics() {
    ShowFigure(m_nTries, std::int64_t{0});
    m_nTriesPP = 0;
    m_nTriesVykop = 0;
    m_nCheckOnly = 0;
    m_nStatBranchings = 0;
    m_nStatBranchingsOwnCheck = 0;
    m_nStatMovesEvaluated = 0;
    m_nStatMovesQuickRejected = 0;
    m_nStatMovesApplied = 0;
    m_nStatMovesIndirect = 0;
    m_nStatSlaveBranchings = 0;
    m_nStress = 0;
    m_nTimeTotal = 0;
    m_nTimeTotalCPU = 0;
    m_nTimeTotalCPUCycles = 0;
    m_nNavratov = 0;
    m_nErrors = 0;
}

void CAlgoritmus::SetStatusText(const std::string& strText) {
    std::lock_guard<std::mutex> guard(m_StatusMutex);
    m_strStatusText = strText;
}

// Returns a copy made under the lock, so the caller can go on using the text while another thread
// sets a new one.
std::string CAlgoritmus::GetStatusText() const {
    std::lock_guard<std::mutex> guard(m_StatusMutex);
    return m_strStatusText;
}

// Fills a local record first and holds the lock only for the assignment, so a reader gets a card
// together with the day and period recorded for it. For a null or unplaced card, nDen and nPeriod
// stay as SShownKarta constructs them.
void CAlgoritmus::ShowPlacedKarta(CKarta* pKarta) {
    SShownKarta shown;
    shown.pKarta = pKarta;
    if (pKarta && pKarta->IsPlaced()) {
        shown.nDen = pKarta->GetDenIndex();
        shown.nPeriod = pKarta->m_nPeriod;
    }
    std::lock_guard<std::mutex> guard(m_StatusMutex);
    m_ShownKarta = shown;
}

CAlgoritmus::SShownKarta CAlgoritmus::GetShownKarta() const {
    std::lock_guard<std::mutex> guard(m_StatusMutex);
    return m_ShownKarta;
}

bool CAlgoritmus::AppendTextToFile(const std::string& strFileName, const std::string& strText) {
    if (!m_pHost->IsBatchMode()) return false;
    // Only a file of the current folder: a name from a document must not reach elsewhere.
    if (!StatsIsPlainFileName(strFileName)) return false;
    try {
        // Append mode creates a missing file and keeps existing content; binary mode writes the
        // line ends just as strText has them.
        std::FILE* pFile = std::fopen(strFileName.c_str(), "ab");
        if (!pFile) return false;
        const bool bWritten = std::fputs(strText.c_str(), pFile) >= 0;
        // fclose stands first in the condition so that the file is closed even when fputs failed.
        // It also flushes the buffer, so a write error may show up only here; true means both
        // steps succeeded.
        return std::fclose(pFile) == 0 && bWritten;
    } catch (...) {
        return false;
    }
}

// Appends one "value" node with id, optional description and value. Nothing looks for an existing
// id, so a repeated call adds a second node; BuildStatisticsXml avoids this by emptying the tree
// first.
void CAlgoritmus::AddStatValueInt(const std::string& strId, const std::string& strDescription, int nValue) {
    XMLNode* pValue = m_Statistics.AddChild("value");
    pValue->AddChildText("id", strId);
    if (!strDescription.empty()) pValue->AddChildText("description", strDescription);
    pValue->AddChildInt("value", nValue);
}

void CAlgoritmus::AddStatValueDouble(const std::string& strId, const std::string& strDescription, double dValue) {
    XMLNode* pValue = m_Statistics.AddChild("value");
    pValue->AddChildText("id", strId);
    if (!strDescription.empty()) pValue->AddChildText("description", strDescription);
    pValue->AddChildDouble("value", dValue);
}

void CAlgoritmus::BuildStatisticsXml() {
    // Emptied before the early returns below, so that a call which builds nothing does not leave
    // the figures of an earlier one behind.
    m_Statistics.DeleteChildren();
    if (m_pRok && m_pRok->m_lstHodiny.GetCount() > kStatsMaxLessons) return;
    // The tree is built when at least one of these holds: developer mode, batch mode or a nonzero
    // profiling value.
    if (!m_pHost->IsDeveloperMode() && !m_pHost->IsBatchMode() && m_pHost->GetProfilingValue() == 0) return;
    m_Statistics.SetName("statistics");
    const CAlgoritmus* pMaster = m_pThread ? GetMasterAlgoritmus() : nullptr;
    // When m_pThread is set, the percentages are measured against the master's timer 0, otherwise
    // against this object's own. The times and counts themselves come from this object in both
    // cases.
    const int nBase = (pMaster ? pMaster : this)->m_aTimers[0].m_nTime;
    for (int i = 0; i < kGeneratorTimerCount; ++i) {
        const SGeneratorTimer& timer = m_aTimers[static_cast<std::size_t>(i)];
        if (timer.m_strName.empty()) continue;
        const std::string strPrefix = "timer" + std::to_string(i);
        AddStatValueInt(strPrefix + "_count", timer.m_strName, timer.m_nCount);
        AddStatValueDouble(strPrefix + "_time", timer.m_strName, timer.m_nTime);
        // A time of 250 against a base of 1000 gives 25.0; a base of 0 gives 0 through
        // StatsQuotient.
        AddStatValueDouble(strPrefix + "_time_percent", timer.m_strName,
                           static_cast<double>(StatsQuotient(timer.m_nTime, nBase)) * 100.0);
    }
}

// Builds the report with CRLF line ends. It is not a read-only call, because it rebuilds
// m_Statistics on the way. A missing m_pRok or document gives an empty title line, and a missing
// m_pRok a 0 for its figure.
std::string CAlgoritmus::GetDeveloperReport() {
    const std::string kEol = "\r\n";
    std::string s;
    s += "Algoritmus: ----------------------------------" + kEol;
    s += (m_pRok && m_pRok->m_pDocument ? m_pRok->m_pDocument->GetDocumentTitle() : std::string()) + kEol;
    s += " OptimalizujNaKonci:" + StatsYesNo(optimize != 0) +
         " OptimalizujPoZlave:" + StatsYesNo(m_boptimalizujpozlave != 0) +
         " AutoGenerZlav:" + StatsYesNo(autogenerzlav != 0) + kEol;
    s += "T0=" + std::to_string(m_nEngine_t0) + "  T1=" + std::to_string(m_nEngine_t1) +
         "  T2=" + std::to_string(m_nEngine_t2) + kEol;
    s += "RndSeed: " + std::to_string(m_nSeed) + kEol;
    s += "Ucitel dier: " + std::to_string(m_pRok ? m_pRok->m_nUcitelDiery : 0) + kEol;
    s += StatsNowText() + kEol;
    s += kEol;
    s += "Body=" + std::to_string(m_nBody) + kEol + kEol;

    // Every per-try figure divides by at least 1.
    const double dTries = m_nTries != 0 ? static_cast<double>(m_nTries) : 1.0;
    s += "Tries:  " + StatsFixed(dTries, 0) + kEol;
    // The total is in milliseconds: 500 tries in 2000 give a time of 2.000 and 500 / 2000 * 1000 =
    // 250.0 tries per second. A total of 0 prints 0.0.
    s += "Time: " + StatsFixed(StatsQuotient(static_cast<double>(m_nTimeTotal), 1000.0), 3) +
         "   Tps: " + StatsFixed(StatsQuotient(dTries, static_cast<double>(m_nTimeTotal)) * 1000.0f, 1) + kEol;
    s += "Stress:  " + std::to_string(m_nStress) + " " + StatsFixed(StatsQuotient(m_nStress, dTries) * 100.0f, 1) +
         "%" + kEol;
    // Only the low 32 bits are kept and read as a signed int, so 4294967301 (2^32 + 5) counts as
    // 5. Results below 1 are raised to 1, which keeps the divisions by nMini defined.
    const int nMiniLow = static_cast<int>(static_cast<std::uint32_t>(m_nStatMovesApplied & 0xffffffff));
    const int nMini = nMiniLow < 1 ? 1 : nMiniLow;
    s += "Mini-Tries:  " + std::to_string(nMini) + kEol;
    s += "mT/T:  " + StatsFixed(StatsQuotient(nMini, dTries), 3) + kEol;
    // The second figure is the share of evaluated moves that were not quickly rejected, relative
    // to m_nCheckOnly: 900 evaluated, 300 rejected and 1200 checks give 50.0%.
    s +=
        "Checkonly/T:  " + StatsFixed(StatsQuotient(m_nCheckOnly, dTries), 2) + "  FC/CO:  " +
        StatsFixed(StatsQuotient(static_cast<double>(m_nStatMovesEvaluated - m_nStatMovesQuickRejected), m_nCheckOnly) *
                       100.0f,
                   1) +
        "%" + kEol;
    s += kEol;

    s += "p_Zlava: " + std::to_string(m_nRelaxedChecks) + kEol;
    s += "p_ImportanceZlava: " + kEol;
    for (int i = 0; i < kImportanceCount; ++i)
        s += GetImportanceText(i) + ": " + std::to_string(m_aRelaxedByImportance[static_cast<std::size_t>(i)]) + kEol;
    s += kEol;

    const std::size_t nJitBytes = m_pJitCompiler ? m_pJitCompiler->GetAllocatedSize() : 0;
    s += "JIT AllocSize: " + std::to_string(nJitBytes) + kEol + kEol;

    s += "Timers:" + kEol;
    // This base is the object's own timer 0, while BuildStatisticsXml may use the master's, so the
    // two percentages of one timer can differ within the same report.
    const int nBase = m_aTimers[0].m_nTime;
    for (int i = 0; i < kGeneratorTimerCount; ++i) {
        const SGeneratorTimer& timer = m_aTimers[static_cast<std::size_t>(i)];
        if (timer.m_strName.empty()) continue;
        // With a time of 1500, 100 tries, 3000 mini-tries and a base of 6000, the columns read
        // 1.500s, 15.000ms/T, 0.5000ms/mT and 25.0%. Padding only widens, so a longer number
        // shifts its row rather than being cut.
        s += std::to_string(i) + ":  " + StatsPadLeft(StatsFixed(StatsQuotient(timer.m_nTime, 1000.0), 3), 8) + "s  " +
             StatsPadLeft(StatsFixed(StatsQuotient(timer.m_nTime, dTries), 3), 7) + "ms/T  " +
             StatsPadLeft(StatsFixed(StatsQuotient(timer.m_nTime, nMini), 4), 7) + "ms/mT  " +
             StatsPadLeft(StatsFixed(StatsQuotient(timer.m_nTime, nBase) * 100.0f, 1), 5) + "%  " +
             StatsPadLeft(StatsFixed(timer.m_nCount, 0), 10) + "  " + timer.m_strName + kEol;
    }
    s += kEol;
    s += "CPU Cores: " + std::to_string(CountProcessorCores()) + kEol + kEol;

    BuildStatisticsXml();
    std::string strXml = m_Statistics.GetXmlText();
    std::string strCrLf;
    strCrLf.reserve(strXml.size() + strXml.size() / 16);
    // Puts a carriage return before each line feed, so the XML part ends its lines as the rest of
    // the report does. The reserve above is only an estimate; the string grows if there are more
    // lines.
    for (char c : strXml) {
        if (c == '\n') strCrLf += '\r';
        strCrLf += c;
    }
    s += strCrLf;
    return s;
}

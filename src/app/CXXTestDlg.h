#pragma once
// CXXTestDlg: the processor information of the developer tools. It counts what the system
// reports about the processors (NUMA nodes, packages, cores, logical processors and caches)
// and shows the counts in a read-only text.

#include <string>

#include "ui/CMLDialog.h"

inline constexpr int IDD_XXTEST = 783;
inline constexpr int IDC_XXTEST_REPORT = 2230;

/// The processor counts of the system whose device tree starts at `sysRoot` (the folder that
/// holds `devices/system/cpu`, "/sys" on a running system). A core is a distinct set of
/// hardware threads; its logical processors are the members of that set. A cache is a distinct
/// (level, type, shared processors) entry, so a core's data and instruction caches count twice,
/// as the system reports them. A system without NUMA information has one node.
struct SProcessorCounts {
    int m_nNumaNodes = 0;
    int m_nPackages = 0;
    int m_nCores = 0;
    int m_nLogical = 0;
    int m_nCaches[3] = {0, 0, 0};
};

/// False when the tree lists no processor with its topology (the report then says that the
/// information is not supported).
bool ReadProcessorCounts(const std::string& sysRoot, SProcessorCounts& counts);

/// The dialog's report for the tree at `sysRoot`.
std::string BuildProcessorReport(const std::string& sysRoot);

class CXXTestDlg : public CMLDialog {
public:
    explicit CXXTestDlg(std::string sysRoot = "/sys", CWnd* pParent = nullptr);

    bool OnInitDialog() override;

    const std::string& GetReport() const { return m_strReport; }

private:
    std::string m_strSysRoot;
    std::string m_strReport;
};

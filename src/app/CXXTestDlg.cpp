/*
 * Counts processors by walking a sysfs-style tree and turns the counts into a text for a read-only
 * dialog. ReadProcessorCounts reduces what each processor folder reports to sets of distinct
 * cores, packages and caches, so hardware shared by several processors counts once.
 * BuildProcessorReport formats those numbers, and the dialog builds its report while it
 * initialises. The tree's root is a parameter throughout, so the same code can read a tree other
 * than the running system's.
 */
#include "app/CXXTestDlg.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "platform/DialogTemplate.h"

namespace {

void RegisterXXTestTemplate() {
    // The static's initialiser runs once, so constructing several dialogs registers the template a
    // single time.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_XXTEST;
        t.m_strCaption = "#6887";
        t.m_controls.push_back(
            {IDC_XXTEST_REPORT, EControlKind::Edit, "", "", 0, DCS_MULTILINE | DCS_READONLY | DCS_NOTRANSLATE});
        t.m_controls.push_back({IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT | DCS_NOTRANSLATE});
        t.m_size = CSize(420, 220);
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// The first line of a small system file, without its line end; empty when it cannot be read.
std::string XXTestReadLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

/// The members of a processor list such as "0-3,8,10-11" (a malformed entry adds nothing).
std::set<int> XXTestParseCpuList(const std::string& text) {
    std::set<int> cpus;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(',', pos);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(pos, end - pos);
        int nFirst = 0, nLast = 0;
        // Catches trailing characters: "0-3" converts two fields and is taken, "0-3x" converts
        // three and is refused. "8-" fails here with one field and below with two, so it adds
        // nothing.
        char cExtra = 0;
        if (std::sscanf(item.c_str(), "%d-%d%c", &nFirst, &nLast, &cExtra) == 2) {
            // The width limit keeps a nonsensical range from filling the set with millions of
            // numbers; such a range is dropped whole, not cut.
            if (nFirst >= 0 && nLast >= nFirst && nLast - nFirst < 65536)
                for (int n = nFirst; n <= nLast; ++n) cpus.insert(n);
        } else if (std::sscanf(item.c_str(), "%d%c", &nFirst, &cExtra) == 1 && nFirst >= 0) {
            cpus.insert(nFirst);
        }
        pos = end + 1;
    }
    return cpus;
}

/// Whether a folder name is a prefix followed by digits only ("cpu12", "node0", "index3").
bool XXTestIsNumbered(const std::string& name, const std::string& prefix) {
    // The digit check matters because "cpu" is also the start of names such as "cpufreq"; the bare
    // prefix is refused too.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

}  // namespace

bool ReadProcessorCounts(const std::string& sysRoot, SProcessorCounts& counts) {
    namespace fs = std::filesystem;
    counts = SProcessorCounts();
    const fs::path cpuRoot = fs::path(sysRoot) / "devices" / "system" / "cpu";
    std::error_code ec;
    // Threads of one core report the same sibling list and so collapse into one entry: if cpu0 and
    // cpu4 both say "0,4", that is one core with two logical processors.
    std::set<std::set<int>> cores;
    std::set<std::string> packages;
    std::set<std::tuple<int, std::string, std::set<int>>> caches;
    for (fs::directory_iterator it(cpuRoot, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!XXTestIsNumbered(name, "cpu")) continue;
        const fs::path topology = it->path() / "topology";
        // An offline processor has no topology: the system does not count it either.
        std::string siblings = XXTestReadLine(topology / "thread_siblings_list");
        if (siblings.empty()) siblings = XXTestReadLine(topology / "core_cpus_list");
        if (siblings.empty()) continue;
        std::set<int> members = XXTestParseCpuList(siblings);
        // A sibling list that parses to nothing still stands for a present processor, so it counts
        // as a core of its own, under the number after "cpu".
        if (members.empty()) members.insert(static_cast<int>(std::strtol(name.c_str() + 3, nullptr, 10)));
        cores.insert(std::move(members));
        // An unreadable package id is stored as an empty string, so all processors without one
        // share a single package.
        packages.insert(XXTestReadLine(topology / "physical_package_id"));
        // Kept apart from ec: a missing cache folder must end only this inner loop, not the walk
        // over the processors.
        std::error_code ecCache;
        for (fs::directory_iterator c(it->path() / "cache", ecCache), cEnd; !ecCache && c != cEnd;
             c.increment(ecCache)) {
            if (!XXTestIsNumbered(c->path().filename().string(), "index")) continue;
            const std::string level = XXTestReadLine(c->path() / "level");
            // Only these three levels may pass, because the level minus one later indexes
            // m_nCaches, which has three elements.
            if (level != "1" && level != "2" && level != "3") continue;
            caches.insert({level[0] - '0', XXTestReadLine(c->path() / "type"),
                           XXTestParseCpuList(XXTestReadLine(c->path() / "shared_cpu_list"))});
        }
    }
    if (cores.empty()) return false;
    counts.m_nCores = static_cast<int>(cores.size());
    // Adding the set sizes gives the logical processors as long as the sibling sets do not
    // overlap.
    for (const std::set<int>& core : cores) counts.m_nLogical += static_cast<int>(core.size());
    counts.m_nPackages = static_cast<int>(packages.size());
    for (const auto& cache : caches) ++counts.m_nCaches[std::get<0>(cache) - 1];
    const fs::path nodeRoot = fs::path(sysRoot) / "devices" / "system" / "node";
    std::error_code ecNode;
    for (fs::directory_iterator it(nodeRoot, ecNode), end; !ecNode && it != end; it.increment(ecNode))
        if (XXTestIsNumbered(it->path().filename().string(), "node")) ++counts.m_nNumaNodes;
    if (counts.m_nNumaNodes == 0) counts.m_nNumaNodes = 1;
    return true;
}

std::string BuildProcessorReport(const std::string& sysRoot) {
    SProcessorCounts counts;
    if (!ReadProcessorCounts(sysRoot, counts)) return "\nGetLogicalProcessorInformation is not supported.\n";
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "\nGetLogicalProcessorInformation results:\r\n"
                  "Number of NUMA nodes: %d\r\n"
                  "Number of physical processor packages: %d\r\n"
                  "Number of processor cores: %d\r\n"
                  "Number of logical processors: %d\r\n"
                  "Number of processor L1/L2/L3 caches: %d/%d/%d\r\n",
                  counts.m_nNumaNodes, counts.m_nPackages, counts.m_nCores, counts.m_nLogical, counts.m_nCaches[0],
                  counts.m_nCaches[1], counts.m_nCaches[2]);
    return buffer;
}

CXXTestDlg::CXXTestDlg(std::string sysRoot, CWnd* pParent)
    : CMLDialog(IDD_XXTEST, pParent), m_strSysRoot(std::move(sysRoot)) {
    // The base constructor has received only the template's id by now; the template itself is
    // registered before the dialog can be initialised.
    RegisterXXTestTemplate();
}

bool CXXTestDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    // Read anew at each initialisation; until then GetReport returns an empty text.
    m_strReport = BuildProcessorReport(m_strSysRoot);
    SetDlgItemText(IDC_XXTEST_REPORT, m_strReport);
    return true;
}

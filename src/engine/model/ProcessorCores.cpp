/*
 * Counts the cores this process can really use by combining three limits: the affinity mask, the
 * core topology in sysfs and the processor-time quota of the control group. Both public counts
 * first ask CountCoresInSysfs for the allowed processors and cap the result by the quota; a 0
 * there means the topology gave nothing, and the plain processor count takes over. The helpers
 * report unreadable or malformed input as 0, false or an empty set, so 0 must keep meaning
 * "unknown" until the last step. The quota is read once per process, the affinity and topology at
 * each call.
 */
#include "engine/model/ProcessorCores.h"

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

const std::filesystem::path kSysfsCpuRoot = "/sys/devices/system/cpu";

/// The first line of a small sysfs file, trimmed; empty when it cannot be read.
std::string ReadCoresFileLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

/// The processors this process may run on; empty when the system does not tell.
std::set<int> AffinityCpus() {
    std::set<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &set)) cpus.insert(i);
    return cpus;
}

/// Processors the process may use: the affinity set, else the hardware count; 0 when unknown.
int UsableProcessorCount() {
    const std::set<int> cpus = AffinityCpus();
    if (!cpus.empty()) return static_cast<int>(cpus.size());
    return static_cast<int>(std::thread::hardware_concurrency());
}

// Reads digits from pos and leaves pos behind them, so the caller can go on with the separator.
// Values of 1000000 or more are refused, which keeps the cast to int exact and bounds the ranges
// ParseCpuList expands.
bool ParseCoresNumber(const std::string& text, std::size_t& pos, int& value) {
    const std::size_t start = pos;
    long long n = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && n < 1000000)
        n = n * 10 + (text[pos++] - '0');
    if (pos == start || n >= 1000000) return false;
    value = static_cast<int>(n);
    return true;
}

/// A mount point of /proc/self/mountinfo with its octal escapes ("\040" a blank) decoded.
std::string DecodeMountField(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() &&
            std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                        [](char c) { return c >= '0' && c <= '7'; })) {
            // The three octal digits make one byte: "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
            // An incomplete escape is copied as it stands.
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The whole text must be digits, so "max" and "-1", the two ways of writing "no quota", fail here
// and the group counts as unlimited. The loop stops before n can overflow, and the digits left
// over then make the parse fail.
bool ParseQuotaNumber(const std::string& text, long long& value) {
    std::size_t pos = 0;
    long long n = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && n < (1LL << 50))
        n = n * 10 + (text[pos++] - '0');
    if (pos == 0 || pos != text.size()) return false;
    value = n;
    return true;
}

/// The whole processors of one group's quota: "cpu.max" ("QUOTA PERIOD", "max PERIOD") where
/// bV2, else "cpu.cfs_quota_us" (-1: none) over "cpu.cfs_period_us"; 0 for none.
int GroupQuotaCores(const std::filesystem::path& dir, bool bV2) {
    long long nQuota = 0;
    long long nPeriod = 0;
    if (bV2) {
        std::istringstream in(ReadCoresFileLine(dir / "cpu.max"));
        std::string quota, period;
        if (!(in >> quota >> period) || !ParseQuotaNumber(quota, nQuota) || !ParseQuotaNumber(period, nPeriod))
            return 0;
    } else if (!ParseQuotaNumber(ReadCoresFileLine(dir / "cpu.cfs_quota_us"), nQuota) ||
               !ParseQuotaNumber(ReadCoresFileLine(dir / "cpu.cfs_period_us"), nPeriod)) {
        return 0;
    }
    if (nQuota <= 0 || nPeriod <= 0) return 0;
    // Rounds down but never to 0, since 0 means no quota: 150000 over 100000 gives 1, and 50000
    // over 100000 is raised from 0 to 1. The upper bound keeps the cast to int in range.
    return static_cast<int>(std::clamp<long long>(nQuota / nPeriod, 1, 1 << 20));
}

}  // namespace

// Works in two passes: the first finds the process's group path in each hierarchy, the second goes
// through the mounts that show those hierarchies and reads the quota files below them.
int CountQuotaCores(const std::string& mountInfo, const std::string& procCgroup, const std::filesystem::path& prefix) {
    // The process's group in each hierarchy: the unified one ("0::/path") and the version 1
    // hierarchy whose controllers include "cpu".
    std::string v2Path;
    std::string v1Path;
    bool bV2 = false;
    bool bV1 = false;
    std::istringstream groups(procCgroup);
    for (std::string line; std::getline(groups, line);) {
        const std::size_t a = line.find(':');
        // A line reads "id:controllers:path". Only the first two colons separate, so a path may
        // hold colons itself.
        const std::size_t b = a == std::string::npos ? std::string::npos : line.find(':', a + 1);
        if (b == std::string::npos) continue;
        const std::string controllers = line.substr(a + 1, b - a - 1);
        const std::string path = line.substr(b + 1);
        if (controllers.empty()) {
            v2Path = path;
            bV2 = true;
            continue;
        }
        std::istringstream list(controllers);
        for (std::string name; std::getline(list, name, ',');)
            if (name == "cpu") {
                v1Path = path;
                bV1 = true;
            }
    }
    int nCores = 0;
    std::istringstream mounts(mountInfo);
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream in(line);
        std::vector<std::string> fields;
        for (std::string field; in >> field;) fields.push_back(field);
        const auto dash = std::find(fields.begin(), fields.end(), "-");
        // The number of optional fields before "-" varies, so the file system type is found
        // relative to the dash and not by a fixed index. Root and mount point are fields 3 and 4,
        // hence at least five fields.
        if (fields.size() < 5 || dash == fields.end() || dash + 2 >= fields.end()) continue;
        const std::string& type = *(dash + 1);
        // The options are the third field after the dash; where it is absent the source stands in,
        // which keeps the access within the vector. Only a version 1 mount uses them, to find the
        // hierarchy carrying "cpu".
        const std::string& superOptions = *(dash + 3 < fields.end() ? dash + 3 : dash + 2);
        bool bGroupV2 = false;
        if (type == "cgroup2") {
            if (!bV2) continue;
            bGroupV2 = true;
        } else if (type == "cgroup") {
            bool bCpu = false;
            std::istringstream options(superOptions);
            for (std::string option; std::getline(options, option, ',');) bCpu = bCpu || option == "cpu";
            if (!bCpu || !bV1) continue;
        } else {
            continue;
        }
        // The group's path below the mount's own root: a mount of another part of the tree
        // (a container's view of its own group) shows nothing of this group.
        const std::string root = DecodeMountField(fields[3]);
        std::string path = bGroupV2 ? v2Path : v1Path;
        if (root != "/") {
            // The prefix must end at a path separator: root "/a/b" matches "/a/b/c", leaving "/c",
            // but not "/a/bc". A path equal to the root leaves an empty rest, the mount point
            // itself.
            if (path.compare(0, root.size(), root) != 0 || (path.size() > root.size() && path[root.size()] != '/'))
                continue;
            path = path.substr(root.size());
        }
        // A mount point is absolute, and joining an absolute path with "/" would discard the
        // prefix; hence relative_path here and for the group's path below.
        const std::filesystem::path mountPoint =
            prefix.empty() ? std::filesystem::path(DecodeMountField(fields[4]))
                           : prefix / std::filesystem::path(DecodeMountField(fields[4])).relative_path();
        // The group and every group above it up to the mount: the tightest quota holds.
        std::filesystem::path relative = std::filesystem::path(path).relative_path();
        // For "a/b" this reads a/b, then a, then the mount point, whose turn comes with an empty
        // relative path and ends the loop.
        for (;;) {
            const int nGroup = GroupQuotaCores(relative.empty() ? mountPoint : mountPoint / relative, bGroupV2);
            // A 0 means the group sets no limit and must not win the minimum: quotas 4, 0 and 2
            // give 2.
            if (nGroup > 0) nCores = nCores > 0 ? std::min(nCores, nGroup) : nGroup;
            if (relative.empty()) break;
            relative = relative.has_parent_path() ? relative.parent_path() : std::filesystem::path();
        }
    }
    return nCores;
}

int ProcessQuotaCores() {
    // The static runs the reading once, even with several threads calling; a quota changed later
    // goes unnoticed.
    static const int nCores = [] {
        std::ifstream mountInfo("/proc/self/mountinfo");
        std::ifstream cgroup("/proc/self/cgroup");
        if (!mountInfo || !cgroup) return 0;
        std::stringstream mounts, groups;
        mounts << mountInfo.rdbuf();
        groups << cgroup.rdbuf();
        return CountQuotaCores(mounts.str(), groups.str());
    }();
    return nCores;
}

// "0-2,8" gives 0, 1, 2 and 8. Any bad piece, such as the descending "3-1", empties the whole
// result instead of keeping the part already read.
std::set<int> ParseCpuList(const std::string& text) {
    std::set<int> cpus;
    std::size_t pos = 0;
    while (pos < text.size()) {
        int first = 0;
        if (!ParseCoresNumber(text, pos, first)) return {};
        int last = first;
        if (pos < text.size() && text[pos] == '-') {
            ++pos;
            if (!ParseCoresNumber(text, pos, last) || last < first) return {};
        }
        for (int i = first; i <= last; ++i) cpus.insert(i);
        if (pos < text.size()) {
            if (text[pos] != ',') return {};
            ++pos;
        }
    }
    return cpus;
}

int CountCoresInSysfs(const std::filesystem::path& root, const std::set<int>& allowed) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return 0;
    const std::string online = ReadCoresFileLine(root / "online");
    // A missing or malformed list leaves the set empty, which turns the online filter off further
    // down.
    const std::set<int> onlineCpus = online.empty() ? std::set<int>() : ParseCpuList(online);
    // No core runs two threads ("smt/active" 0): every processor is a core of its own, and
    // the two topology files of each (thirty files on a machine of fifteen) need not be read.
    const bool bOneThreadPerCore = ReadCoresFileLine(root / "smt" / "active") == "0";
    std::set<std::pair<std::string, std::string>> cores;
    int nSingleThreadCores = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        // Folders such as "cpufreq" share the prefix; only "cpu" followed by digits alone is a
        // processor.
        if (name.size() < 4 || name.compare(0, 3, "cpu") != 0) continue;
        if (!std::all_of(name.begin() + 3, name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
        // At most six digits remain, so stoi cannot overflow.
        if (name.size() > 9) continue;
        const int nCpu = std::stoi(name.substr(3));
        if (!onlineCpus.empty() && !onlineCpus.count(nCpu)) continue;
        if (!allowed.empty() && !allowed.count(nCpu)) continue;
        if (bOneThreadPerCore) {
            std::error_code ecTopology;
            if (std::filesystem::is_directory(entry.path() / "topology", ecTopology)) ++nSingleThreadCores;
            continue;
        }
        const std::string core = ReadCoresFileLine(entry.path() / "topology" / "core_id");
        if (core.empty()) continue;
        // Core ids repeat from package to package, so the pair identifies a core: two threads with
        // (0, 3) count once, while (0, 3) and (1, 3) count as two.
        cores.emplace(ReadCoresFileLine(entry.path() / "topology" / "physical_package_id"), core);
    }
    return bOneThreadPerCore ? nSingleThreadCores : static_cast<int>(cores.size());
}

namespace {

/// A count capped at the processors the group's quota allows.
int CappedByQuota(int nCount) {
    const int nQuota = ProcessQuotaCores();
    // A count of 0 passes through unchanged, so the callers still see that they must fall back.
    return nQuota > 0 && nCount > 0 ? std::min(nCount, nQuota) : nCount;
}

}  // namespace

int CountProcessorCores() {
    const int nCores = CappedByQuota(CountCoresInSysfs(kSysfsCpuRoot, AffinityCpus()));
    if (nCores > 0) return nCores;
    // The fallback counts processors, so threads sharing a core count separately here; max turns
    // an unknown count into 1.
    return std::max(CappedByQuota(UsableProcessorCount()), 1);
}

int GetCoreCountForThreads() {
    const int nCores = CappedByQuota(CountCoresInSysfs(kSysfsCpuRoot, AffinityCpus()));
    if (nCores > 0) return std::clamp(nCores, 1, 8);
    const int nProcessors = CappedByQuota(UsableProcessorCount());
    // The quota is applied before this test: 32 processors under a quota of 6 go on to the clamp
    // as 6. Both ways give 4.
    if (nProcessors > 16) return 4;
    return std::clamp(nProcessors, 1, 4);
}

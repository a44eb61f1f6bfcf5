#include "engine/model/ProcessorCores.h"

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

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

bool ParseCoresNumber(const std::string& text, std::size_t& pos, int& value) {
    const std::size_t start = pos;
    long long n = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && n < 1000000)
        n = n * 10 + (text[pos++] - '0');
    if (pos == start || n >= 1000000) return false;
    value = static_cast<int>(n);
    return true;
}

}  // namespace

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
    const std::set<int> onlineCpus = online.empty() ? std::set<int>() : ParseCpuList(online);
    // No core runs two threads ("smt/active" 0): every processor is a core of its own, and
    // the two topology files of each (thirty files on a machine of fifteen) need not be read.
    const bool bOneThreadPerCore = ReadCoresFileLine(root / "smt" / "active") == "0";
    std::set<std::pair<std::string, std::string>> cores;
    int nSingleThreadCores = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 4 || name.compare(0, 3, "cpu") != 0) continue;
        if (!std::all_of(name.begin() + 3, name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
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
        cores.emplace(ReadCoresFileLine(entry.path() / "topology" / "physical_package_id"), core);
    }
    return bOneThreadPerCore ? nSingleThreadCores : static_cast<int>(cores.size());
}

int CountProcessorCores() {
    const int nCores = CountCoresInSysfs(kSysfsCpuRoot, AffinityCpus());
    if (nCores > 0) return nCores;
    return std::max(UsableProcessorCount(), 1);
}

int GetCoreCountForThreads() {
    const int nCores = CountCoresInSysfs(kSysfsCpuRoot, AffinityCpus());
    if (nCores > 0) return std::clamp(nCores, 1, 8);
    const int nProcessors = UsableProcessorCount();
    if (nProcessors > 16) return 4;
    return std::clamp(nProcessors, 1, 4);
}

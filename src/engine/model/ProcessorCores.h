#pragma once
// The number of processor cores, for the generator's thread count and the
// developer figures. Linux reads the processor topology from sysfs (distinct
// package and core pairs among the processors this process may run on); where
// that cannot be read it falls back to the processor count. A processor-time
// quota of the process's control group (cgroup v2 "cpu.max", v1 "cpu.cfs_quota_us"
// over "cpu.cfs_period_us", the tightest of the group and its parents) caps the
// count at the whole processors it allows. A count is always at least 1: no error
// code is ever returned in its place.

#include <filesystem>
#include <set>
#include <string>

/// Physical cores the process may use (at least 1).
int CountProcessorCores();
/// The core count clamped to 1..8; without a readable topology the processor count:
/// more than 16 processors give 4, otherwise the count clamped to 1..4.
int GetCoreCountForThreads();

/// Distinct (package, core) pairs of the processors under root ("cpu<N>/topology"), counting
/// only the processors in the set when it is not empty and only the online ones when root
/// has an "online" list; 0 when none can be read. Where root's "smt/active" says 0 (no core
/// runs two threads), each such processor with a topology folder is a core of its own.
int CountCoresInSysfs(const std::filesystem::path& root, const std::set<int>& allowed = {});
/// The whole processors a control group's processor-time quota allows the process, from the
/// texts of /proc/self/mountinfo and /proc/self/cgroup (prefix goes before every mount point,
/// for tests): the tightest quota of the process's group and of each group above it up to the
/// mount, rounded down, at least 1; 0 when no quota applies or none can be read.
int CountQuotaCores(const std::string& mountInfo, const std::string& procCgroup,
                    const std::filesystem::path& prefix = {});
/// CountQuotaCores of this process (read once; 0: no quota).
int ProcessQuotaCores();
/// The processor numbers of a list such as "0-3,8,10-11"; empty for a malformed list.
std::set<int> ParseCpuList(const std::string& text);

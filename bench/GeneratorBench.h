#pragma once
// What the generator benchmarks share: a quiet single-threaded host and the process's
// peak memory.

#include <fstream>
#include <memory>
#include <string>

#include "engine/model/IGeneratorHost.h"

namespace generator_bench {

/// A headless host without engine text, developer mode or further cores, made once.
inline CHeadlessGeneratorHost& QuietHost() {
    static const std::unique_ptr<CHeadlessGeneratorHost> s_host = [] {
        auto host = std::make_unique<CHeadlessGeneratorHost>();
        host->m_strEngineParameters.clear();
        host->m_bSeveralCores = false;
        host->m_nCores = 1;
        host->m_nDeveloperMode = 0;
        return host;
    }();
    return *s_host;
}

/// The process's peak resident memory in kB (VmHWM), -1 when unknown.
inline long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace generator_bench

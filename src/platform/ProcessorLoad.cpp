/*
 * Estimates how many processors this process may use and how many are busy, from the affinity
 * mask, the load average and the kernel's count of running tasks.
 */
#include "platform/ProcessorLoad.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

/// "procs_running" of /proc/stat; 0 when the system does not say.
int RunningProcessCount() {
#if defined(__linux__)
    std::FILE* pFile = std::fopen("/proc/stat", "r");
    if (!pFile) return 0;
    char line[256];
    int nRunning = 0;
    while (std::fgets(line, sizeof(line), pFile))
        if (std::sscanf(line, "procs_running %d", &nRunning) == 1) break;
    std::fclose(pFile);
    return nRunning;
#else
    return 0;
#endif
}

}  // namespace

int AffinityProcessorCount() {
    int nCores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
#if defined(__linux__)
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // The mask can only lower the count: 8 hardware threads with 4 allowed give 4. A failed call
    // keeps the hardware count.
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0) nCores = std::max(1, std::min(nCores, CPU_COUNT(&cores)));
#endif
    return nCores;
}

double BusyProcessorCount() {
    double aLoad[1] = {0.0};
    const double dLoad = getloadavg(aLoad, 1) == 1 ? aLoad[0] : 0.0;
    // The one-minute average lags behind a sudden start, the running count does not; load 0.5 with
    // 3 running gives 3.
    return std::max(dLoad, static_cast<double>(RunningProcessCount()));
}

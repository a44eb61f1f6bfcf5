#pragma once
// How busy the machine's processors are, for the parts that start work on other threads or
// processes only where a core is free for it (the generator's pass helpers, its compiling
// thread).

/// The processors this process may run on: the hardware count, within the process's affinity
/// set where the system gives one (at least 1).
int AffinityProcessorCount();

/// The processors busy now: the larger of the one-minute load average, which follows the
/// machine a minute late, and the processes running or ready to run at this moment
/// ("procs_running" of /proc/stat), which sees a burst at once. Either may count the caller's
/// own thread; 0 when the system says neither.
double BusyProcessorCount();

#pragma once
// The generator options of the machine the program runs on, which the start dialog edits:
// whether the generator may use several cores and whether it keeps some free. They belong to
// the user's profile (section "Generator"), not to a school's timetable, and are read afresh
// wherever they are needed, so no copy outlives a change.

/// The application's generator options the start dialog edits (the generator's host reads them).
struct SGenerAppSettings {
    bool bMultiCore = true;
    bool bMultiCoreLimit = false;
    int nCores = 0;  ///< 0: count the machine's cores
};

/// The options stored in the profile; the defaults above for a missing or unreadable entry.
SGenerAppSettings LoadGenerAppSettings();
/// Writes the options to the profile; false when it cannot be written (the old ones stay).
bool StoreGenerAppSettings(const SGenerAppSettings& settings);

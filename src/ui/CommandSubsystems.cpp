/*
 * Maps a command id to the name of the subsystem this build lacks: a fixed id range is tested
 * first, then a table; no match gives null.
 */
#include "ui/CommandSubsystems.h"

#include <initializer_list>

namespace {

struct SMissingSubsystem {
    const char* m_pszName;
    // The list does not own its ids; in a static table they live as long as the table.
    std::initializer_list<int> m_ids;
};

const SMissingSubsystem kMissingSubsystems[] = {
    {"e-mail", {57612, 1965, 1971}},
    {"exchange", {684, 685, 686, 687, 688, 689, 2203}},
    {"online services", {32773, 42735, 5232, 5234, 41169, 41175, 41176, 41177, 42473, 5255, 5256, 2290, 41324, 41325}},
    {"tutorial", {38969}},
    {"updates", {41010}},
};

}  // namespace

const char* GetMissingSubsystemOfCommand(int nId) {
    // The computed exchange rows: imports 5001..5099, exports 5101..5199.
    if (nId >= 5001 && nId <= 5199) return "exchange";
    for (const SMissingSubsystem& subsystem : kMissingSubsystems)
        for (int n : subsystem.m_ids)
            if (n == nId) return subsystem.m_pszName;
    return nullptr;
}

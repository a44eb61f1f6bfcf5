#pragma once
// The generator's table of named timers: 36 slots, each with a time in milliseconds, a
// count and a name. Slot 0 is the reference of the developer report's percentages.

#include <array>
#include <string>

struct SGeneratorTimer {
    int m_nTime = 0;  ///< milliseconds
    int m_nCount = 0;
    std::string m_strName;
};

inline constexpr int kGeneratorTimerCount = 36;

using GeneratorTimerTable = std::array<SGeneratorTimer, kGeneratorTimerCount>;

/// Sets every time and count to 0 and gives the slots their fixed names: "ries_bts" ...
/// "JIT_Compile" for slots 0..25, then "Temp0" .. "Temp9".
void InitGeneratorTimers(GeneratorTimerTable& timers);

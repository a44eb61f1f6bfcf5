/*
 * Represents time as whole signed 64-bit seconds, with separate types for a point and a span so
 * that the two cannot be mixed by mistake. Subtracting two points gives a span, and adding a span
 * to a point gives another point. Both start at zero, which for a point is the epoch itself.
 */
#pragma once
// Points in time (seconds since 1970-01-01 UTC) and spans between them.

#include <cstdint>

class CTimeSpan {
public:
    constexpr CTimeSpan() = default;
    constexpr explicit CTimeSpan(std::int64_t nSeconds) : m_nSeconds(nSeconds) {}
    constexpr std::int64_t GetTotalSeconds() const { return m_nSeconds; }
    constexpr CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(m_nSeconds + o.m_nSeconds); }
    constexpr CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(m_nSeconds - o.m_nSeconds); }
    constexpr bool operator==(const CTimeSpan&) const = default;

private:
    std::int64_t m_nSeconds = 0;
};

class CTime {
public:
    constexpr CTime() = default;
    constexpr explicit CTime(std::int64_t nSeconds) : m_nSeconds(nSeconds) {}
    static CTime GetCurrentTime();
    constexpr std::int64_t GetTime() const { return m_nSeconds; }
    // Negative when o is later: 100 - 160 gives -60 seconds.
    constexpr CTimeSpan operator-(CTime o) const { return CTimeSpan(m_nSeconds - o.m_nSeconds); }
    constexpr CTime operator+(CTimeSpan s) const { return CTime(m_nSeconds + s.GetTotalSeconds()); }
    constexpr bool operator==(const CTime&) const = default;

private:
    std::int64_t m_nSeconds = 0;
};

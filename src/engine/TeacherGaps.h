#pragma once
// Part of the generator's front door: the teachers' gaps of the present timetable as the
// generator's model counts them (the statistics of the timetable show them).

#include <vector>

class CRok;
class CUcitel;

/// One teacher's gaps.
struct STeacherGaps {
    CUcitel* pUcitel = nullptr;
    int nLongestRun = 0;  ///< the longest run of gaps
    int nPerWeek = 0;     ///< gaps a week
};

/// Builds an auxiliary generator over the year (the document's engine text is not read; the
/// year is not changed) and reads every teacher's gaps from its teacher helpers, in the
/// helpers' order.
std::vector<STeacherGaps> ReadTeacherGaps(CRok& rok);

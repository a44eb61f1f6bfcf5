#pragma once
// Generating a small test year: one run over the whole year from a given seed, the result
// written back into the year.

#include <functional>
#include <string>

#include "core/CFastObList.h"
#include "engine/model/CAlgoritmus.h"
#include "model/CRok.h"

namespace pux_gen_test {

/// Generates the year from the seed (with the engine text strExtra besides) and writes the
/// result into it; pAfterRun sees the generator between the run and the write-back. True
/// when the run placed everything. The run takes its seed from "rndseed": without it a year
/// that asks for random timetables is seeded from the clock.
inline bool GenerateYear(CRok& rok, IGeneratorHost* pHost, unsigned nSeed, const std::string& strExtra = {},
                         const std::function<void(CAlgoritmus&)>& pAfterRun = {}) {
    std::string strText = "rndseed=" + std::to_string(nSeed);
    if (!strExtra.empty()) strText = strExtra + " " + strText;
    CAlgoritmus alg(&rok, strText, false, nullptr, false, pHost);
    alg.BuildModel();
    CFastObList objects;
    objects.Add(&rok);
    const bool bPlaced = alg.Run(objects, 0);
    if (pAfterRun) pAfterRun(alg);
    alg.ApplySolution();
    return bPlaced;
}

}  // namespace pux_gen_test

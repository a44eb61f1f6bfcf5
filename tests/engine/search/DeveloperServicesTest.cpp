// The generator's developer services: the nodes under the checks, each once and closed under
// their sources (checked by a walk of its own), and the analysis figures normalised so that
// the largest is 1 (and all 0 when nothing was counted).

#include <gtest/gtest.h>

#include <set>

#include "../model/GeneratorTestYear.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CSInteger.h"
#include "engine/model/CAlgoritmus.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

struct DeveloperServicesFixture : ::testing::Test {
    void SetUp() override {
        year.AddLesson(year.s1, {year.t1}, {year.c1->GetEntireSkupina()}, 3);
        year.AddLesson(year.s2, {year.t2}, {year.c2->GetEntireSkupina()}, 2);
        pAlg = std::make_unique<CAlgoritmus>(&year.rok, "threads=1", false, nullptr, false, host.get());
    }
    TinyYear year;
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    std::unique_ptr<CAlgoritmus> pAlg;
};

TEST_F(DeveloperServicesFixture, CheckNodesAreEachNodeUnderTheBodiesOnce) {
    CFastObList nodes;
    nodes.Add(pAlg.get());  // emptied first
    pAlg->CollectCheckNodes(nodes);
    ASSERT_GT(nodes.GetCount(), 0);
    std::set<CObject*> seen;
    for (CObject* p : nodes) {
        EXPECT_NE(DynamicDowncast<CSInteger>(p), nullptr);
        EXPECT_TRUE(seen.insert(p).second) << "a node twice";
    }
    for (CObject* p : pAlg->m_lstChecks)
        if (CSInteger* pBody = static_cast<CCheck*>(p)->m_pBody) {
            EXPECT_TRUE(seen.count(pBody)) << "a body missing";
        }
    // Closed under the sources: every expression source of a listed node is listed.
    for (CObject* p : nodes) {
        CFastObList sources;
        static_cast<CSInteger*>(p)->GetSources(sources);
        for (CObject* pSource : sources)
            if (DynamicDowncast<CSInteger>(pSource)) {
                EXPECT_TRUE(seen.count(pSource)) << "a source missing";
            }
    }
}

TEST_F(DeveloperServicesFixture, AnalysisFiguresAreNormalisedToTheLargest) {
    CAlgoritmus::SAnalysisResults results;
    pAlg->StoreAnalysisResults(results);
    ASSERT_FALSE(results.records.empty());
    for (const auto& [pRecord, fValue] : results.records) EXPECT_EQ(fValue, 0.0f) << "nothing counted: all 0";
    for (float f : results.grid) EXPECT_EQ(f, 0.0f);

    auto* pClass = static_cast<CHelper*>(pAlg->GetHelperFor(year.c1));
    auto* pTeacher = static_cast<CHelper*>(pAlg->GetHelperFor(year.t2));
    ASSERT_NE(pClass, nullptr);
    ASSERT_NE(pTeacher, nullptr);
    pClass->m_fAnalyzePozicie = 2.0f;
    pTeacher->m_fAnalyzePozicie = 8.0f;
    pAlg->StoreAnalysisResults(results);
    int nOnes = 0;
    for (const auto& [pRecord, fValue] : results.records) {
        if (pRecord == year.c1) {
            EXPECT_FLOAT_EQ(fValue, 0.25f);
        } else if (pRecord == year.t2) {
            EXPECT_FLOAT_EQ(fValue, 1.0f);
        }
        nOnes += fValue == 1.0f ? 1 : 0;
    }
    EXPECT_EQ(nOnes, 1);
}

}  // namespace

// The generator object: built over the bundled demo school and over a tiny year, its
// settings, warnings and calendar figures; several generators at once on their own
// threads with their own thread numbers and pools; the abort flag; the developer names
// of lessons, groups and divisions.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "GeneratorTestYear.h"
#include "document/CPuxDoc.h"
#include "engine/expressions/CCheckServices.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/model/CPodmienka.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/GeneratorNames.h"
#include "lessons/CKarta.h"
#include "platform/FileUtil.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;
using pux_gen_test::Warnings;
using Texts = std::vector<std::string>;

TEST(Generator, OverTheDemoSchool) {
    CPuxDoc doc;
    const std::filesystem::path path = GetProgramDataFolder() / "demos" / "demo.pux";
    ASSERT_TRUE(doc.ReadDocumentFile(path.string())) << doc.GetLastError();
    ASSERT_NE(doc.m_pRok, nullptr);
    CRok& rok = *doc.m_pRok;
    ASSERT_GT(rok.m_lstHodiny.GetCount(), 100);
    CHeadlessGeneratorHost host;  // the application's default text
    host.m_bSeveralCores = true;
    host.m_nCores = 8;
    auto alg = std::make_unique<CAlgoritmus>(&rok, "threads=2 foo=1", false, nullptr, true, &host);
    EXPECT_EQ(alg->m_nTermCount, rok.GetTermCount());
    EXPECT_EQ(alg->m_nDenCount, rok.GetDenCount());
    EXPECT_GE(alg->m_nPeriodCount, rok.GetPeriodCount());
    EXPECT_EQ(alg->GetFirstPeriodIndex(), rok.GetFirstPeriod());
    EXPECT_EQ(alg->m_nEngineThreads, 2);
    EXPECT_EQ(alg->GetEkvivalenciaPool(), GetEkvivalenciaPool(rok));
    EXPECT_EQ(Warnings(*alg), (Texts{"Using engine parameters: m_nEngine_JitCompileCount=15000 m_nEngine_JitCompileCountListeners=10",
                                     "Illegal advanced parameter: foo=1", "Using engine parameters: threads=2"}));
    EXPECT_NE(alg->GetEngineSettingsText().find("m_nengine_jitcompilecount=15000\n"), std::string::npos);
    EXPECT_EQ(alg->GetRootHelper()->m_pObject, &rok);
    EXPECT_EQ(alg->GetHelperFor(&rok), alg->GetRootHelper());
    // A second generator over the same year at the same time shares the year's pool only.
    CAlgoritmus quick(&rok, "m_nEngine_OptimalizujBody=2 threads=1 jit=0 t2=1000 m_nengine_max_vykop_celkom=40", true,
                      nullptr, false, &host);
    EXPECT_EQ(quick.m_nJit, 0);
    EXPECT_EQ(quick.m_nEngineThreads, 1);
    alg.reset();
    EXPECT_EQ(quick.m_nEngine_t2, 1000);
}

/// A host that counts how often the generator asks for the processor cores.
class CCountingCoresHost : public CHeadlessGeneratorHost {
public:
    int GetProcessorCoreCount() const override {
        ++m_nAsked;
        return m_nCores;
    }
    mutable int m_nAsked = 0;
};

struct SThreadCountCase {
    const char* pszUserText;    ///< the host's engine text
    const char* pszCallerText;  ///< the caller's text
    bool bSeveralCores;
    int nCores;
    int nThreads;
    bool bAsksCores;
};

TEST(Generator, TheCoresAreAskedOnlyWhenNoTextGivesTheThreadCount) {
    const SThreadCountCase cases[] = {
        // No text gives the count: the cores do (the table gives 4 for 4 cores, 5 for 6).
        {"", "", true, 4, 4, true},
        {"", "threads=0", true, 6, 5, true},
        // The caller's or the user's text gives it: the topology is never read.
        {"", "threads=1", true, 8, 1, false},
        {"", "threads=3", true, 8, 3, false},
        {"threads=2", "", true, 8, 2, false},
        // The caller's text comes after the user's.
        {"threads=2", "threads=1", true, 8, 1, false},
        // One thread when several cores are not allowed, whatever the cores.
        {"", "", false, 8, 1, false},
    };
    for (const SThreadCountCase& c : cases) {
        SCOPED_TRACE(std::string("user \"") + c.pszUserText + "\" caller \"" + c.pszCallerText + "\" cores " +
                     std::to_string(c.nCores) + (c.bSeveralCores ? "" : " one allowed"));
        TinyYear year(1, 1, 2);
        CCountingCoresHost host;
        host.m_strEngineParameters = c.pszUserText;
        host.m_bSeveralCores = c.bSeveralCores;
        host.m_nCores = c.nCores;
        host.m_nDeveloperMode = 0;
        CAlgoritmus alg(&year.rok, c.pszCallerText, false, nullptr, false, &host);
        EXPECT_EQ(alg.m_nEngineThreads, c.nThreads);
        EXPECT_EQ(host.m_nAsked > 0, c.bAsksCores);
    }
}

TEST(Generator, OverATinyYear) {
    TinyYear year(2, 2, 5);
    CKarta* pKarta = year.rok.m_lstKarty.GetAt(0);
    pKarta->m_nPlaced = 1;
    pKarta->m_nPeriod = year.rok.GetPeriodCount() + 1;  // reaches past the last period
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    EXPECT_EQ(alg.m_nTermCount, 2);
    EXPECT_EQ(alg.m_nWeekCount, 2);
    EXPECT_EQ(alg.m_nPeriodCount, year.rok.GetPeriodCount() + 1 + pKarta->GetLength());
    EXPECT_EQ(alg.GetLastPeriodIndex(), year.rok.GetPeriodCount() - 1);
    EXPECT_EQ(Warnings(alg), Texts{});
    EXPECT_EQ(alg.m_nengine_checkkoliziaseminarovpoziakoch, 1);
    EXPECT_EQ(alg.GetLessonDebugName(year.rok.m_lstHodiny.GetAt(0)), "Math - Novak [1A]");
    EXPECT_THROW(CAlgoritmus(nullptr, "", false, nullptr, false, host.get()), std::invalid_argument);
}

TEST(Generator, WarningsGoToTheObjectsHelper) {
    TinyYear year;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    // The built model has helpers for the year's records: a teacher outside the year has none.
    CUcitel outsider;
    alg.SetHelperFor(year.t1, nullptr);
    auto* pTeacherHelper = new CHelper(&alg);
    pTeacherHelper->m_pObject = year.t1;
    alg.AddHelper(HelperKindUcitel, pTeacherHelper);
    alg.SetHelperFor(year.t1, pTeacherHelper);
    CPodmWarning* pOwn = alg.AddWarning(ProblemKindDefinition, "Teacher text", year.t1, "constraints", "teacher-help");
    CPodmWarning* pRoot = alg.AddWarning(ProblemKindNone, "Root text", &outsider, "advanced", "");
    EXPECT_EQ(pOwn->GetOwningHelper(), pTeacherHelper);
    EXPECT_EQ(pRoot->GetOwningHelper(), alg.GetRootHelper()) << "an object without a helper";
    EXPECT_EQ(pOwn->m_sName, "CPodmWarning");
    EXPECT_EQ(pOwn->m_sHelpID, "teacher-help");
    EXPECT_EQ(pRoot->m_sHelpID, "");
    EXPECT_EQ(pOwn->m_lstZlavaKeys, std::vector<int>{static_cast<int>(ProblemKindDefinition)});
    EXPECT_EQ(Warnings(alg), (Texts{"Root text", "Teacher text"}));
    alg.SetHelperFor(year.t1, nullptr);
    EXPECT_EQ(alg.GetHelperFor(year.t1), nullptr);
}

/// The thread side of a slave: its number and its master.
class CNumberedThread : public CGenerThread {
public:
    explicit CNumberedThread(int nNumber) : m_nNumber(nNumber) {}
    int GetGenerThreadNumber() const override { return m_nNumber; }
    CAlgoritmus* GetMasterAlgoritmus() const override { return nullptr; }
    int m_nNumber;
};

TEST(Generator, TheCardBeingPlacedIsShownWithItsPlaceAtThatMoment) {
    // The progress window reads the shown card from its own thread: it gets the place the
    // search saw, never the card's fields while the search moves it.
    TinyYear year;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    CKarta* pKarta = year.rok.m_lstKarty.GetAt(0);
    ASSERT_FALSE(pKarta->IsPlaced());
    alg.ShowPlacedKarta(pKarta);
    ASSERT_TRUE(PlaceKarta(pKarta, 1 << 2, 3, -1, -1));
    struct Case { bool bShowAgain; int nDen; int nPeriod; };
    for (const Case& c : {Case{false, -1, -1}, Case{true, 2, 3}}) {
        if (c.bShowAgain) alg.ShowPlacedKarta(pKarta);
        const CAlgoritmus::SShownKarta shown = alg.GetShownKarta();
        EXPECT_EQ(shown.pKarta, pKarta);
        EXPECT_EQ(shown.nDen, c.nDen);
        EXPECT_EQ(shown.nPeriod, c.nPeriod);
    }
    alg.ShowPlacedKarta(nullptr);
    EXPECT_EQ(alg.GetShownKarta().pKarta, nullptr);
}

TEST(Generator, SeveralGeneratorsAtOnceKeepTheirThreadsApart) {
    // Worker, analysis and quick models: each on its own thread, over its own year or a
    // shared one, each with its thread number, its collision records and moves taken from
    // and given back to its own thread's pool while the others run.
    TinyYear shared;
    auto host = MakeQuietHost();
    constexpr int kThreads = 4;
    std::atomic<int> nReady{0};
    std::atomic<bool> bFailed{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            TinyYear own;
            CNumberedThread link(t);
            CAlgoritmus alg(t % 2 ? &shared.rok : &own.rok, "t2=100-200", t == 3, t ? &link : nullptr, false, host.get());
            if (GetGeneratorThreadNumber() != t) bFailed = true;
            const int nFreeBefore = CKolizia2::GetThreadFreeCount();
            ++nReady;
            while (nReady < kThreads) std::this_thread::yield();
            for (int round = 0; round < 200; ++round) {
                for (int i = 0; i < 50; ++i) alg.m_lstKolizie.Add(AllocKolizia());
                CFastDObList moves;
                for (int i = 0; i < 20; ++i) moves.Add(AllocRiesenieParameter(nullptr));
                alg.m_lstKolizie.RemoveAll();
            }
            if (CKolizia2::GetThreadFreeCount() < nFreeBefore) bFailed = true;
            if (GetGeneratorThreadNumber() != t) bFailed = true;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(bFailed);
    EXPECT_EQ(GetGeneratorThreadNumber(), 0);
    // Destroying a generator leaves the calling thread's free lists to the thread.
    const int nFree = CKolizia2::GetThreadFreeCount();
    {
        CAlgoritmus alg(&shared.rok, "", false, nullptr, false, host.get());
        alg.m_lstKolizie.Add(AllocKolizia());
    }
    EXPECT_EQ(CKolizia2::GetThreadFreeCount(), nFree == 0 ? 100 : nFree);
}

TEST(Generator, ProgressTextAndSearchItem) {
    EXPECT_EQ(FormatProgressPercent(375, 0, 1000), "37.50%");
    EXPECT_EQ(FormatProgressPercent(15, 10, 20), "50.00%");
    EXPECT_EQ(FormatProgressPercent(5, 5, 5), "0.00%");
    TinyYear year;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    EXPECT_EQ(alg.GetCurrentSearchItem(), nullptr);
    auto* pUnit = new CObject;
    alg.m_lstPriebezneProblemy.Add(pUnit);
    alg.m_lstSearchOrder.Add(pUnit);
    EXPECT_EQ(alg.GetCurrentSearchItem(), pUnit);
    alg.m_nDepth = 1;
    EXPECT_EQ(alg.GetCurrentSearchItem(), nullptr);
}

TEST(Generator, AbortFlagIsSetFromAnotherThread) {
    TinyYear year;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    std::thread stopper([&alg] { alg.m_bAbort = true; });
    while (!alg.m_bAbort) std::this_thread::yield();
    stopper.join();
    EXPECT_TRUE(alg.m_bAbort);
}

TEST(GeneratorNames, LessonsGroupsDivisionsAndCaptions) {
    TinyYear year;
    CHodina* pLesson = year.rok.m_lstHodiny.GetAt(0);
    EXPECT_EQ(GetLessonDebugName(pLesson), "Math - Novak [1A]");
    pLesson->m_lstUcitelia.AddTail(year.t2);
    pLesson->m_nSeminarGroup = 0;
    EXPECT_EQ(GetLessonDebugName(pLesson), "Math (0) - Novak Horak [1A]");
    pLesson->m_nSeminarGroup = -1;
    pLesson->m_pPredmet = nullptr;
    EXPECT_EQ(GetLessonDebugName(pLesson).rfind("null - asi fake -", 0), 0u);

    CSkupina* pEntire = year.c1->GetEntireSkupina();
    EXPECT_EQ(GetGroupDebugName(pEntire), "[1A]");
    auto* pGroup = new CSkupina;
    pGroup->m_pTrieda = year.c1;
    pGroup->m_strNazov = "boys";
    pGroup->m_nDelenie = 1;
    year.rok.AddSkupina(pGroup);
    EXPECT_EQ(GetGroupDebugName(pGroup), "[1A boys]");
    pLesson->m_lstSkupiny.AddTail(pGroup);
    pGroup->m_bAutomatic = 1;  // a standard-named group is left out of the lesson's name
    EXPECT_EQ(GetLessonDebugName(pLesson), "null - asi fake - Novak Horak [1A]");

    CFastObList groups;
    groups.Add(pEntire);
    groups.Add(pGroup);
    pGroup->m_bAutomatic = 0;
    EXPECT_EQ(GetDivisionDebugName(year.c1, &groups, true), "1A " + pEntire->GetName() + "/boys");
    EXPECT_EQ(GetDivisionDebugName(year.c1, &groups, false), pEntire->GetName() + "/boys");
    EXPECT_EQ(GetDivisionDebugName(year.c1, nullptr, false), "#2610");

    year.t1->m_strShortName = "NO";
    EXPECT_EQ(GetObjectCaption(year.t1, 0), "NO");
    EXPECT_EQ(GetObjectCaption(year.t1, 1), "Novak");
    EXPECT_EQ(GetObjectCaption(year.t1, 2), "(NO) Novak");
    EXPECT_EQ(GetObjectCaption(nullptr, 1), "");
}

}  // namespace

// Engine settings: the parameter text (keys, aliases, flags, ranges, importance and
// "mr:" tokens, illegal tokens and their warnings), the modes' defaults, the layers of
// the constructor, the keys that only the user's own settings may set, and repeatable
// range values.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GeneratorTestYear.h"
#include "platform/FileUtil.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;
using pux_gen_test::Warnings;
using Texts = std::vector<std::string>;

// The test framework builds a new fixture for each test, so changes to the year or the host do not
// reach the next one. Generators keep using both, so they must be gone before the fixture is;
// locals of a test body are.
struct EngineFixture : ::testing::Test {
    TinyYear year;
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();

    // The text is the caller's layer. What a test puts in the host's engine text before this call
    // is applied first, and the year's mode before that.
    std::unique_ptr<CAlgoritmus> Make(const std::string& text = "") {
        return std::make_unique<CAlgoritmus>(&year.rok, text, false, nullptr, false, host.get());
    }
};

TEST_F(EngineFixture, ParameterTextTable) {
    struct Case {
        const char* pText;
        std::function<bool(const CAlgoritmus&)> check;
        // Expected messages in order: one line for each illegal token, then a single line that
        // repeats the accepted tokens as they were written. That last line is absent when nothing
        // was accepted.
        Texts warnings;
    };
    // Thread counts are held between 1 and 8, so 16 gives 8 and -3 gives 1, while 0 leaves the
    // earlier 5 in place. An illegal token leaves its setting alone: after "t2=" the value is
    // still the default 1500. Text that is no number is accepted for t0 and counts as 0.
    const Case cases[] = {
        {"THREADS=16", [](const CAlgoritmus& a) { return a.m_nEngineThreads == 8; },
         {"Using engine parameters: THREADS=16"}},
        {"threads=5 threads=0", [](const CAlgoritmus& a) { return a.m_nEngineThreads == 5; },
         {"Using engine parameters: threads=5 threads=0"}},
        {"m_nEngineThreads=-3", [](const CAlgoritmus& a) { return a.m_nEngineThreads == 1; },
         {"Using engine parameters: m_nEngineThreads=-3"}},
        {"t2=", [](const CAlgoritmus& a) { return a.m_nEngine_t2 == 1500; }, {"Illegal advanced parameter: t2="}},
        {"t0=7 foo=1 t1=3", [](const CAlgoritmus& a) { return a.m_nEngine_t0 == 7 && a.m_nEngine_t1 == 3; },
         {"Illegal advanced parameter: foo=1", "Using engine parameters: t0=7 t1=3"}},
        {"t0=7,t1=3\tt2=-5", [](const CAlgoritmus& a) { return a.m_nEngine_t0 == 7 && a.m_nEngine_t1 == 3 && a.m_nEngine_t2 == -5; },
         {"Using engine parameters: t0=7 t1=3 t2=-5"}},
        {"importance:CPodmUcitelDiery=high",
         [](const CAlgoritmus& a) { return a.GetImportanceOverride("CPodmUcitelDiery") == "high"; },
         {"Using engine parameters: importance:CPodmUcitelDiery=high"}},
        {"importance:CPodmUcitelDiery=HIGH", [](const CAlgoritmus& a) { return a.GetImportanceOverride("CPodmUcitelDiery").empty(); },
         {"Illegal advanced parameter: importance:CPodmUcitelDiery=HIGH"}},
        {"mr:6=2 mr:2=0", [](const CAlgoritmus& a) { return a.m_fMr[2] == 1.0f; },
         {"Illegal advanced parameter: mr:6=2", "Illegal advanced parameter: mr:2=0"}},
        {"mr:2=1.5", [](const CAlgoritmus& a) { return a.m_fMr[2] == 1.5f; }, {"Using engine parameters: mr:2=1.5"}},
        // A bare key is illegal: it must not set a value cut from its own name.
        {"jit", [](const CAlgoritmus& a) { return a.m_nJit == 2; }, {"Illegal advanced parameter: jit"}},
        {"optimize=0 optimize", [](const CAlgoritmus& a) { return a.optimize == 0; },
         {"Illegal advanced parameter: optimize", "Using engine parameters: optimize=0"}},
        {"optimize=no timers=2 hsmode=0",
         [](const CAlgoritmus& a) { return a.optimize == 1 && a.timers == 0 && a.hsmode == 0; },
         {"Using engine parameters: optimize=no timers=2 hsmode=0"}},
        {"timers=1 maxkp=0.35 l=33 huge2=4",
         [](const CAlgoritmus& a) {
             // Exact float comparison works only if the parser yields the same float as the
             // literal 0.35f.
             return a.timers == 1 && a.m_fEngine_max_dozadu_percent == 0.35f && a.m_nEngine_max_vykop == 33 &&
                    a.m_nEngine_batchmode == 4;
         },
         {"Using engine parameters: timers=1 maxkp=0.35 l=33 huge2=4"}},
        {"t0=abc =5", [](const CAlgoritmus& a) { return a.m_nEngine_t0 == 0; },
         {"Illegal advanced parameter: =5", "Using engine parameters: t0=abc"}},
        {"   ", [](const CAlgoritmus&) { return true; }, {}},
    };
    for (const Case& c : cases) {
        auto alg = Make();
        // The constructor may already have left warnings, so only those added by the parse below
        // are compared.
        const std::size_t nBefore = Warnings(*alg).size();
        alg->ParseEngineParameters(c.pText, false);
        Texts added = Warnings(*alg);
        added.erase(added.begin(), added.begin() + static_cast<long>(nBefore));
        EXPECT_TRUE(c.check(*alg)) << c.pText;
        EXPECT_EQ(added, c.warnings) << c.pText;
    }
}

TEST_F(EngineFixture, RangeValuesAreDrawnAgainOnEveryRangesOnlyParse) {
    auto alg = Make();
    // A full parse sets t0 first, so that the ranges-only parses below have a value they could
    // wrongly overwrite.
    alg->ParseEngineParameters("t0=77", false);
    std::set<int> drawn;
    for (int i = 0; i < 60; ++i) {
        alg->ParseEngineParameters("t2=100-200 t0=5", true);
        EXPECT_GE(alg->m_nEngine_t2, 100);
        // The upper end is exclusive: 100-200 draws from 100 to 199.
        EXPECT_LE(alg->m_nEngine_t2, 199);
        drawn.insert(alg->m_nEngine_t2);
        EXPECT_EQ(alg->m_nEngine_t0, 77) << "a fixed value is not applied again";
    }
    // Sixty even draws from a hundred values give about 45 different ones, so a bound of 10
    // catches a value that is not redrawn without failing by chance.
    EXPECT_GT(drawn.size(), 10u);
    const Texts warnings = Warnings(*alg);
    // The message repeats the whole accepted text, so t0=5 is listed although it was not applied.
    EXPECT_EQ(warnings.back(), "Using engine parameters: t2=100-200 t0=5");
    alg->ParseEngineParameters("t2=-5", true);
    EXPECT_NE(alg->m_nEngine_t2, -5) << "a leading minus is no range";
}

TEST_F(EngineFixture, ModeDefaults) {
    struct Case {
        int nMode;
        int nRelax;  // the year's relaxation setting (2: points optimisation)
        int nT0, nT2, nCelkom;
        int nZlava;
    };
    // The same mode can have two rows, because points optimisation changes its limits: mode 2 goes
    // from 1800 to 45000 for t2, while its total falls from 500 to 100. Mode 7 has relaxation
    // enabled even with setting 1, which modes -1 and 0 do not.
    const Case cases[] = {
        {-5, 0, 150, 156000, 200, 0}, {-3, 0, 150, 3000, 100, 0}, {-2, 0, 150, 0, 60, 0},
        {-1, 1, 150, 600, 60, 0},     {0, 1, 150, 750, 60, 0},    {1, 0, 150, 1500, 60, 0},
        {1, 2, 150, 3000, 60, 1},     {2, 0, 150, 1800, 500, 0},  {2, 2, 150, 45000, 100, 1},
        {3, 0, 150, 6000, 20000, 0},  {3, 2, 150, 120000, 2000, 1}, {7, 1, 150, 1500, 60, 1},
    };
    for (const Case& c : cases) {
        // The constructor reads both settings, so they must be in the year before the generator is
        // made.
        year.rok.m_nGenerLevel = c.nMode;
        year.rok.m_nRelaxMode = c.nRelax;
        auto alg = Make();
        EXPECT_EQ(alg->m_nEngine_typ, c.nMode);
        EXPECT_EQ(alg->m_nEngine_t0, c.nT0) << c.nMode;
        EXPECT_EQ(alg->m_nEngine_t2, c.nT2) << c.nMode << "/" << c.nRelax;
        EXPECT_EQ(alg->m_nEngine_max_vykop_celkom, c.nCelkom) << c.nMode << "/" << c.nRelax;
        EXPECT_EQ(alg->m_bEngine_zlava_enabled, c.nZlava) << c.nMode << "/" << c.nRelax;
        // These two follow the relaxation setting alone, whatever the mode. Setting 1 gives 0 for
        // both, the same as setting 0.
        EXPECT_EQ(alg->m_nEngine_OptimalizujBody, c.nRelax == 2 ? 2 : 0);
        EXPECT_EQ(alg->m_nEngine_Mrtvost, c.nRelax == 2 ? 3 : 0);
    }
}

TEST_F(EngineFixture, LayersOfTheConstructor) {
    // t0 appears only in the user's text and t1 in both texts, so one construction shows that the
    // user's value survives and that the caller's value replaces it.
    host->m_strEngineParameters = "t0=11 t1=12";
    auto alg = Make("t1=21 m_nengine_jitcompilecount=77");
    EXPECT_EQ(alg->m_nEngine_t0, 11) << "the user's text over the mode";
    EXPECT_EQ(alg->m_nEngine_t1, 21) << "the caller's text over the user's";
    EXPECT_EQ(alg->m_nEngine_JitCompileCount, 77);
    EXPECT_EQ(alg->m_strOwnParameters, "t1=21 m_nengine_jitcompilecount=77");
    EXPECT_EQ(Warnings(*alg), (Texts{"Using engine parameters: t0=11 t1=12",
                                     "Using engine parameters: t1=21 m_nengine_jitcompilecount=77"}));

    // Made for a quick model with its own progress: the mode-1 table wins at the end, but the
    // points optimisation of the year stays.
    year.rok.m_nRelaxMode = 2;
    // The last flag, own progress, brings the table back: jit=0 ends as 2 and t2=1000 as 1500. The
    // 1500 is the plain mode-1 figure, not the 3000 that this year's setting 2 would give. A quick
    // model made without that flag keeps its own values, as GeneratorTest.cpp checks with t2=1000.
    CAlgoritmus quick(&year.rok, "jit=0 t2=1000 m_nEngine_OptimalizujBody=0", true, nullptr, true, host.get());
    EXPECT_EQ(quick.m_nJit, 2);
    EXPECT_EQ(quick.m_nEngine_t2, 1500);
    EXPECT_EQ(quick.m_nEngine_OptimalizujBody, 0);

    // The application's default text.
    CHeadlessGeneratorHost plain;
    // With several cores not allowed, the thread count does not depend on the machine.
    plain.m_bSeveralCores = false;
    CAlgoritmus byDefault(&year.rok, "", false, nullptr, false, &plain);
    EXPECT_EQ(byDefault.m_nEngine_JitCompileCount, 15000);
    EXPECT_EQ(byDefault.m_nEngine_JitCompileCountListeners, 10);
}

TEST_F(EngineFixture, BatchModeReadsTheProgramFolderFile) {
    // The process number keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("pux_autogen_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    host->m_bBatchMode = true;
    host->m_programFolder = folder;
    {
        auto alg = Make();  // no file: an empty text and no message
        EXPECT_EQ(Warnings(*alg), Texts{});
        EXPECT_EQ(alg->m_bEngine_zlava_enabled, 0);
        EXPECT_EQ(alg->optimize, 0);
    }
    // The text mixes a space, a line break and a comma as separators, and each of them must end a
    // token.
    ASSERT_TRUE(WriteStringToFile(folder / "autogenerparam.txt", "autogenerzlav=1 optimize=1\r\nt0=9,profile=3"));
    auto alg = Make();
    EXPECT_EQ(alg->m_nEngine_t0, 9);
    EXPECT_EQ(alg->m_bEngine_zlava_enabled, 1);
    EXPECT_EQ(alg->optimize, 1);
    EXPECT_EQ(host->GetProfilingValue(), 3) << "the batch file is the user's own";
    // "autogenerzlav=1" alone asks for the end optimisation; the file's own "optimize=0" keeps it off.
    const struct {
        const char* pText;
        int nOptimize;
    } cases[] = {{"autogenerzlav=1", 1}, {"optimize=0 autogenerzlav=1", 0}, {"optimize=1", 0}};
    // In the file, "optimize=1" alone does not turn the end optimisation on; it needs
    // "autogenerzlav=1" beside it. On the command line, tested further down, "optimize=1" alone is
    // enough.
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteStringToFile(folder / "autogenerparam.txt", c.pText));
        EXPECT_EQ(Make()->optimize, c.nOptimize) << c.pText;
    }
    // The command line's engine text asks for it the same way, without the file; its own
    // "optimize" is the last word.
    std::filesystem::remove(folder / "autogenerparam.txt");
    const struct {
        const char* pText;
        int nOptimize;
        int nZlava;
    } lineCases[] = {{"autogenerzlav=1", 1, 1},
                     {"optimize=0 autogenerzlav=1", 0, 1},
                     {"autogenerzlav=1 optimize=0", 0, 1},
                     {"", 0, 0},
                     {"optimize=1", 1, 0}};
    // An "optimize=0" wins on either side of "autogenerzlav=1", so the end optimisation has to be
    // decided after the whole text is read, not token by token.
    for (const auto& c : lineCases) {
        host->m_strEngineParameters = c.pText;
        auto fromLine = Make();
        EXPECT_EQ(fromLine->optimize, c.nOptimize) << c.pText;
        EXPECT_EQ(fromLine->m_bEngine_zlava_enabled, c.nZlava) << c.pText;
    }
    host->m_strEngineParameters.clear();
    std::filesystem::remove_all(folder);
}

TEST_F(EngineFixture, BatchModeReadsTheDataFolderFileBeforeTheExecutableFolderFile) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("pux_autogen2_" + std::to_string(::getpid()));
    const std::filesystem::path data = root / "data";
    const std::filesystem::path exe = root / "bin";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(exe);
    host->m_bBatchMode = true;
    host->m_programFolder = data;
    host->m_executableFolder = exe;
    // Only the executable's folder has a file at first, which shows the fallback. Both files exist
    // for the second check, so 11 instead of 7 proves the order of the search.
    ASSERT_TRUE(WriteStringToFile(exe / "autogenerparam.txt", "t0=7"));
    EXPECT_EQ(Make()->m_nEngine_t0, 7) << "beside the program when the data folder holds none";
    ASSERT_TRUE(WriteStringToFile(data / "autogenerparam.txt", "t0=11"));
    EXPECT_EQ(Make()->m_nEngine_t0, 11) << "the data folder's file first";
    // A host made as the program makes it looks in the program's data folder first.
    CHeadlessGeneratorHost fresh;
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(fresh.GetParameterFileFolders().empty());
    EXPECT_EQ(fresh.GetParameterFileFolders().front(), GetProgramDataFolder());
    std::filesystem::remove_all(root);
}

TEST_F(EngineFixture, UploadKeysOnlyFromTheUsersOwnSettings) {
    {
        // The caller's text may set t0 but not the two upload keys. They are reported as illegal
        // and the host's values stay at 0.
        auto alg = Make("profile=1 savefile=1 t0=4");
        EXPECT_EQ(host->GetProfilingValue(), 0);
        EXPECT_EQ(host->GetSaveFileValue(), 0);
        EXPECT_EQ(Warnings(*alg), (Texts{"Illegal advanced parameter: profile=1", "Illegal advanced parameter: savefile=1",
                                         "Using engine parameters: t0=4"}));
        alg->ParseEngineParameters("savefile=1", false);  // a caller's text
        EXPECT_EQ(host->GetSaveFileValue(), 0);
    }
    // The same keys are accepted once they come from the host's text, which the next constructor
    // reads.
    host->m_strEngineParameters = "profile=2 savefile=5";
    auto alg = Make();
    EXPECT_EQ(host->GetProfilingValue(), 2);
    EXPECT_EQ(host->GetSaveFileValue(), 5);
    // The line break in the searched text ends the value, so a longer number such as 25 would not
    // pass as 2.
    EXPECT_NE(alg->GetEngineSettingsText().find("profile=2\n"), std::string::npos);
}

TEST_F(EngineFixture, SettingsAreListed) {
    auto alg = Make("importance:CPodmBlok=low");
    const std::string text = alg->GetEngineSettingsText();
    // Each entry ends with its line break, so a longer value cannot match. The class name was
    // given as CPodmBlok and is listed in lower case.
    for (const char* pLine : {"t0=150\n", "t2=1500\n", "threads=1\n", "jit=2\n", "maxkp=0.1\n", "hsmode=1\n",
                              "mr:5=1\n", "importance:cpodmblok=low\n"})
        EXPECT_NE(text.find(pLine), std::string::npos) << pLine;
}

TEST_F(EngineFixture, FixedSeedRepeatsRangeValuesAndIgnoresTheProcessWideGenerator) {
    auto a = Make();
    auto b = Make();
    a->SeedRandom(1234);
    b->SeedRandom(1234);
    // The process-wide generator is seeded differently before each parse. If the ranges were drawn
    // from it, the two objects would very likely get different values despite their equal seeds.
    std::srand(1);
    a->ParseEngineParameters("t2=0-100000 t0=0-100000", false);
    std::srand(99);
    (void)std::rand();
    // Both ranges are drawn in the same text order as above; swapping the tokens would hand the
    // same random numbers to the other settings.
    b->ParseEngineParameters("t2=0-100000 t0=0-100000", false);
    EXPECT_EQ(a->m_nEngine_t2, b->m_nEngine_t2);
    EXPECT_EQ(a->m_nEngine_t0, b->m_nEngine_t0);
    // The parses must also have used up equally many numbers, or the two sequences would be out of
    // step here. The check is fatal, so one slip does not report up to a hundred failures.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a->Rand(), b->Rand());
    b->SeedRandom(1235);
    int nDifferent = 0;
    for (int i = 0; i < 100; ++i) nDifferent += a->Rand() != b->Rand();
    // Different sequences may still agree now and then by chance, so more than half differing is
    // enough.
    EXPECT_GT(nDifferent, 50);
}

}  // namespace

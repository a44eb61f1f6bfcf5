// CAlgoritmus: the engine settings, the modes' defaults, the engine parameter text
// and the thread count.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include <fmt/format.h>

#include "core/Importance.h"
#include "core/StringUtil.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CPodmienka.h"
#include "engine/model/IGeneratorHost.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"

namespace {

// Works out the settings an engine run starts with, in layers where a later one overwrites an
// earlier. InitEngineLayers takes the mode's defaults from InitEngineSettings, passes up to three
// "key=value" texts to ParseEngineParameters, and last settles the thread count if no text gave
// it. Tokens end in ApplyEngineToken, which looks the key up in kEngineKeyTable and writes the
// CAlgoritmus member through the row's member pointer. GetEngineSettingsText walks the same table
// to print the values, so one row serves both reading and listing.
enum class EngineKeyKind {
    Int,           ///< the text's leading integer
    Float,         ///< the text's leading number
    Flag,          ///< the leading integer is not 0
    FlagNotZero,   ///< set unless the value is exactly "0"
    FlagExactOne,  ///< set only when the value is exactly "1"
    Threads,       ///< 0 keeps the count; others clamped to 1..8
    Profile,       ///< the application's profiling value (the user's own settings only)
    SaveFile,      ///< the application's save-file value (the user's own settings only)
};

// One row of the key table. m_kind decides which member pointer is used and the others stay null,
// so a row whose kind and pointer do not fit would go through a null member pointer in
// ApplyEngineToken and GetEngineSettingsText. A key is lower-cased before it is compared, so a
// capital letter in a row would never match. The first name must not be null, because
// GetEngineSettingsText builds a string from it.
struct SEngineKey {
    const char* m_aKeys[4];  ///< lower-case keys, unused entries null
    EngineKeyKind m_kind;
    // Used by the kinds Int and Threads.
    int CAlgoritmus::*m_pInt;
    float CAlgoritmus::*m_pFloat;
    // Used by the three flag kinds, which store 0 or 1 and differ only in how they read the value.
    std::uint8_t CAlgoritmus::*m_pFlag;
};

// Builds an Int row with up to three names for one setting. Names not needed are passed as
// nullptr, which the comparison in ApplyEngineToken skips.
constexpr SEngineKey EngineInt(const char* a, const char* b, const char* c, int CAlgoritmus::*p) {
    return {{a, b, c, nullptr}, EngineKeyKind::Int, p, nullptr, nullptr};
}
// Builds a Float row with one or two names; the value keeps its fraction, where an Int row would
// cut it off.
constexpr SEngineKey EngineFloat(const char* a, const char* b, float CAlgoritmus::*p) {
    return {{a, b, nullptr, nullptr}, EngineKeyKind::Float, nullptr, p, nullptr};
}
// Builds a flag row. The kind is a parameter because three kinds share the same pointer type, so
// the compiler cannot tell a wrong choice between them.
constexpr SEngineKey EngineFlag(const char* a, EngineKeyKind kind, std::uint8_t CAlgoritmus::*p) {
    return {{a, nullptr, nullptr, nullptr}, kind, nullptr, nullptr, p};
}

/// The keys in the order they are compared; each key's first name is the one listed.
const SEngineKey kEngineKeyTable[] = {
    EngineInt("t0", "m_nengine_t0", nullptr, &CAlgoritmus::m_nEngine_t0),
    EngineInt("t1", "m_nengine_t1", nullptr, &CAlgoritmus::m_nEngine_t1),
    EngineInt("t2", "m_nengine_t2", nullptr, &CAlgoritmus::m_nEngine_t2),
    EngineInt("m_nengine_simple_puxvrh", nullptr, nullptr, &CAlgoritmus::m_nengine_simple_puxvrh),
    EngineInt("m_nengine_jitcompilecount", nullptr, nullptr, &CAlgoritmus::m_nEngine_JitCompileCount),
    EngineInt("m_nengine_jitcompilecountlisteners", nullptr, nullptr, &CAlgoritmus::m_nEngine_JitCompileCountListeners),
    EngineInt("m_nengine_jitrankcount", nullptr, nullptr, &CAlgoritmus::m_nEngine_JitRankCount),
    EngineInt("m_nengine_jitunassignedcount", nullptr, nullptr, &CAlgoritmus::m_nEngine_JitUnassignedCount),
    EngineInt("m_nengine_rankhold", "rankhold", nullptr, &CAlgoritmus::m_nEngine_RankHold),
    EngineInt("m_nengine_jitpenaltycount", nullptr, nullptr, &CAlgoritmus::m_nEngine_JitPenaltyCount),
    EngineInt("m_nengine_jitinlinesize", nullptr, nullptr, &CAlgoritmus::m_nEngine_JitInlineSize),
    EngineInt("m_nengine_fast_triesmin", nullptr, nullptr, &CAlgoritmus::m_nengine_fast_triesmin),
    EngineInt("m_bengine_fastchecktries05", nullptr, nullptr, &CAlgoritmus::m_bengine_fastchecktries05),
    EngineInt("m_bengine_priorita2", nullptr, nullptr, &CAlgoritmus::m_bengine_priorita2),
    EngineInt("m_nengine_suvis_pridaj", nullptr, nullptr, &CAlgoritmus::m_nengine_suvis_pridaj),
    EngineInt("m_nengine_suvis_t2", nullptr, nullptr, &CAlgoritmus::m_nengine_suvis_t2),
    EngineInt("m_nengine_repair", "repair", nullptr, &CAlgoritmus::m_nengine_repair),
    EngineInt("m_nengine_carry", "carry", nullptr, &CAlgoritmus::m_nengine_carry),
    EngineInt("m_nengine_roomsafter", "roomsafter", nullptr, &CAlgoritmus::m_nengine_roomsafter),
    EngineInt("m_nengine_startstate", "startstate", nullptr, &CAlgoritmus::m_nengine_startstate),
    EngineInt("m_nengine_groupdays", "groupdays", nullptr, &CAlgoritmus::m_nengine_groupdays),
    EngineInt("m_nengine_groupdayscount", "groupdayscount", nullptr, &CAlgoritmus::m_nengine_groupdayscount),
    EngineInt("m_nengine_groupdaysbudget", "groupdaysbudget", nullptr, &CAlgoritmus::m_nengine_groupdaysbudget),
    EngineInt("m_nengine_groupdaysstall", "groupdaysstall", nullptr, &CAlgoritmus::m_nengine_groupdaysstall),
    EngineInt("m_nengine_groupdaysform", "groupdaysform", nullptr, &CAlgoritmus::m_nengine_groupdaysform),
    EngineInt("m_nengine_groupcover", "groupcover", nullptr, &CAlgoritmus::m_nengine_groupcover),
    EngineInt("m_nengine_groupdayslate", "groupdayslate", nullptr, &CAlgoritmus::m_nengine_groupdayslate),
    EngineInt("m_nengine_recreate", "recreate", nullptr, &CAlgoritmus::m_nengine_recreate),
    EngineInt("m_nengine_recreateform", "recreateform", nullptr, &CAlgoritmus::m_nengine_recreateform),
    EngineInt("m_nengine_recreatedays", "recreatedays", nullptr, &CAlgoritmus::m_nengine_recreatedays),
    EngineInt("m_nengine_recreateshare", "recreateshare", nullptr, &CAlgoritmus::m_nengine_recreateshare),
    EngineInt("m_nengine_recreatetries", "recreatetries", nullptr, &CAlgoritmus::m_nengine_recreatetries),
    EngineInt("m_nengine_recreatekicks", "recreatekicks", nullptr, &CAlgoritmus::m_nengine_recreatekicks),
    EngineInt("m_nengine_recreatefreeze", "recreatefreeze", nullptr, &CAlgoritmus::m_nengine_recreatefreeze),
    EngineInt("m_nengine_recreatelate", "recreatelate", nullptr, &CAlgoritmus::m_nengine_recreatelate),
    EngineInt("m_nengine_freedays", "freedays", nullptr, &CAlgoritmus::m_nengine_freedays),
    EngineInt("m_nengine_freestall", "freestall", nullptr, &CAlgoritmus::m_nengine_freestall),
    EngineInt("m_nengine_freetries", "freetries", nullptr, &CAlgoritmus::m_nengine_freetries),
    EngineInt("m_nengine_teacherday", "teacherday", nullptr, &CAlgoritmus::m_nengine_teacherday),
    EngineInt("m_nengine_teacherweek", "teacherweek", nullptr, &CAlgoritmus::m_nengine_teacherweek),
    EngineInt("m_nengine_teacherweekloop", "teacherweekloop", nullptr, &CAlgoritmus::m_nengine_teacherweekloop),
    EngineInt("m_nengine_repairwide", "repairwide", nullptr, &CAlgoritmus::m_nengine_repairwide),
    EngineInt("m_nengine_passcap", "passcap", nullptr, &CAlgoritmus::m_nengine_passcap),
    EngineInt("m_nengine_kickwide", "kickwide", nullptr, &CAlgoritmus::m_nengine_kickwide),
    EngineInt("m_nengine_keepvalue", "keepvalue", nullptr, &CAlgoritmus::m_nengine_keepvalue),
    EngineInt("m_nengine_kickorder", "kickorder", nullptr, &CAlgoritmus::m_nengine_kickorder),
    EngineInt("m_nengine_blockunit", "blockunit", nullptr, &CAlgoritmus::m_nengine_blockunit),
    EngineInt("m_nengine_coverorder", "coverorder", nullptr, &CAlgoritmus::m_nengine_coverorder),
    EngineInt("m_nengine_valuecompact", "valuecompact", nullptr, &CAlgoritmus::m_nengine_valuecompact),
    EngineInt("m_nengine_repairstall", "repairstall", nullptr, &CAlgoritmus::m_nengine_repairstall),
    EngineInt("m_nengine_ejectdepth", "ejectdepth", nullptr, &CAlgoritmus::m_nengine_ejectdepth),
    EngineInt("m_nengine_ejectcalls", "ejectcalls", nullptr, &CAlgoritmus::m_nengine_ejectcalls),
    EngineInt("m_nengine_ejectwide", "ejectwide", nullptr, &CAlgoritmus::m_nengine_ejectwide),
    EngineInt("m_nengine_ejectbranch", "ejectbranch", nullptr, &CAlgoritmus::m_nengine_ejectbranch),
    EngineInt("m_nengine_ejectbudget", "ejectbudget", nullptr, &CAlgoritmus::m_nengine_ejectbudget),
    EngineInt("m_nengine_lanewide", "lanewide", nullptr, &CAlgoritmus::m_nengine_lanewide),
    EngineInt("m_nengine_lanetries", "lanetries", nullptr, &CAlgoritmus::m_nengine_lanetries),
    EngineInt("m_nengine_lanestall", "lanestall", nullptr, &CAlgoritmus::m_nengine_lanestall),
    EngineInt("m_nengine_laneform", "laneform", nullptr, &CAlgoritmus::m_nengine_laneform),
    EngineInt("m_nengine_lanechain", "lanechain", nullptr, &CAlgoritmus::m_nengine_lanechain),
    EngineInt("m_nengine_ejectpending", "ejectpending", nullptr, &CAlgoritmus::m_nengine_ejectpending),
    EngineInt("m_nengine_evictloop", "evictloop", nullptr, &CAlgoritmus::m_nengine_evictloop),
    EngineInt("m_nengine_evictwide", "evictwide", nullptr, &CAlgoritmus::m_nengine_evictwide),
    EngineInt("m_nengine_evicttabu", "evicttabu", nullptr, &CAlgoritmus::m_nengine_evicttabu),
    EngineInt("m_nengine_evictfirst", "evictfirst", nullptr, &CAlgoritmus::m_nengine_evictfirst),
    EngineInt("m_nengine_evictfirstlate", "evictfirstlate", nullptr, &CAlgoritmus::m_nengine_evictfirstlate),
    EngineInt("m_nengine_repairmax", "repairmax", nullptr, &CAlgoritmus::m_nengine_repairmax),
    EngineInt("m_nengine_widenafter", "widenafter", nullptr, &CAlgoritmus::m_nengine_widenafter),
    EngineInt("m_nengine_t2cap", "t2cap", nullptr, &CAlgoritmus::m_nengine_t2cap),
    EngineInt("m_nengine_t0cap", "t0cap", nullptr, &CAlgoritmus::m_nengine_t0cap),
    EngineInt("m_nengine_earlycap", "earlycap", nullptr, &CAlgoritmus::m_nengine_earlycap),
    EngineInt("m_nengine_earlyt0cap", "earlyt0cap", nullptr, &CAlgoritmus::m_nengine_earlyt0cap),
    EngineInt("m_nengine_earlyt2cap", "earlyt2cap", nullptr, &CAlgoritmus::m_nengine_earlyt2cap),
    EngineInt("m_nengine_earlyunits", "earlyunits", nullptr, &CAlgoritmus::m_nengine_earlyunits),
    EngineInt("m_nengine_wident2", "wident2", nullptr, &CAlgoritmus::m_nengine_wident2),
    EngineInt("m_nengine_widenmaxk", "widenmaxk", nullptr, &CAlgoritmus::m_nengine_widenmaxk),
    EngineInt("m_nengine_widenhard", "widenhard", nullptr, &CAlgoritmus::m_nengine_widenhard),
    EngineInt("m_nengine_widenunits", "widenunits", nullptr, &CAlgoritmus::m_nengine_widenunits),
    EngineInt("m_nengine_smallunits", "smallunits", nullptr, &CAlgoritmus::m_nengine_smallunits),
    EngineInt("m_nengine_smallmink", "smallmink", nullptr, &CAlgoritmus::m_nengine_smallmink),
    EngineInt("m_nengine_smallmaxk", "smallmaxk", nullptr, &CAlgoritmus::m_nengine_smallmaxk),
    EngineInt("m_nengine_smallwidened", "smallwidened", nullptr, &CAlgoritmus::m_nengine_smallwidened),
    EngineInt("m_nengine_capunits", "capunits", nullptr, &CAlgoritmus::m_nengine_capunits),
    EngineInt("m_nengine_bigcap", "bigcap", nullptr, &CAlgoritmus::m_nengine_bigcap),
    EngineInt("m_nengine_bigcaplearn", "bigcaplearn", nullptr, &CAlgoritmus::m_nengine_bigcaplearn),
    EngineInt("m_nengine_capceiling", "capceiling", nullptr, &CAlgoritmus::m_nengine_capceiling),
    EngineInt("m_nengine_capwarm", "capwarm", nullptr, &CAlgoritmus::m_nengine_capwarm),
    EngineInt("m_nengine_capmin", "capmin", nullptr, &CAlgoritmus::m_nengine_capmin),
    EngineInt("m_nengine_midcap", "midcap", nullptr, &CAlgoritmus::m_nengine_midcap),
    EngineInt("m_nengine_hardfirst", "hardfirst", nullptr, &CAlgoritmus::m_nengine_hardfirst),
    EngineInt("m_nengine_hardgroup", "hardgroup", nullptr, &CAlgoritmus::m_nengine_hardgroup),
    EngineInt("m_nengine_hardperday", "hardperday", nullptr, &CAlgoritmus::m_nengine_hardperday),
    EngineInt("m_nengine_giveupcut", "giveupcut", nullptr, &CAlgoritmus::m_nengine_giveupcut),
    EngineInt("m_nengine_giveupcutunits", "giveupcutunits", nullptr, &CAlgoritmus::m_nengine_giveupcutunits),
    EngineInt("m_nengine_giveupcutuntil", "giveupcutuntil", nullptr, &CAlgoritmus::m_nengine_giveupcutuntil),
    EngineInt("m_nengine_bigfirst", "bigfirst", nullptr, &CAlgoritmus::m_nengine_bigfirst),
    EngineInt("m_nengine_bigfirstpow", "bigfirstpow", nullptr, &CAlgoritmus::m_nengine_bigfirstpow),
    EngineInt("m_nengine_blockorder", "blockorder", nullptr, &CAlgoritmus::m_nengine_blockorder),
    EngineInt("m_nengine_valuehole", "valuehole", nullptr, &CAlgoritmus::m_nengine_valuehole),
    EngineInt("m_nengine_tiedorder", "tiedorder", nullptr, &CAlgoritmus::m_nengine_tiedorder),
    EngineInt("m_nengine_blockhard", "blockhard", nullptr, &CAlgoritmus::m_nengine_blockhard),
    EngineInt("m_nengine_blockrepair", "blockrepair", nullptr, &CAlgoritmus::m_nengine_blockrepair),
    EngineInt("m_nengine_exchange", "exchange", nullptr, &CAlgoritmus::m_nengine_exchange),
    EngineInt("m_nengine_exchangeloop", "exchangeloop", nullptr, &CAlgoritmus::m_nengine_exchangeloop),
    EngineInt("m_nengine_exchangechain", "exchangechain", nullptr, &CAlgoritmus::m_nengine_exchangechain),
    EngineInt("m_nengine_lateloop", "lateloop", nullptr, &CAlgoritmus::m_nengine_lateloop),
    EngineInt("m_nengine_latekicks", "latekicks", nullptr, &CAlgoritmus::m_nengine_latekicks),
    EngineInt("m_nengine_latesteps", "latesteps", nullptr, &CAlgoritmus::m_nengine_latesteps),
    EngineInt("m_nengine_repairrounds", "repairrounds", nullptr, &CAlgoritmus::m_nengine_repairrounds),
    EngineInt("m_nengine_trailundo", "trailundo", nullptr, &CAlgoritmus::m_nengine_trailundo),
    EngineInt("m_nengine_mrtvost", nullptr, nullptr, &CAlgoritmus::m_nEngine_Mrtvost),
    EngineFlag("m_boptimalizujpozlave", EngineKeyKind::Flag, &CAlgoritmus::m_boptimalizujpozlave),
    EngineInt("m_bengine_doubleoptimtries", nullptr, nullptr, &CAlgoritmus::m_bengine_doubleoptimtries),
    EngineInt("m_nengine_mintriesver", nullptr, nullptr, &CAlgoritmus::m_nengine_mintriesver),
    EngineInt("m_bengine_backtrack", nullptr, nullptr, &CAlgoritmus::m_bEngine_BackTrack),
    EngineInt("m_nengine_lock_threads", nullptr, nullptr, &CAlgoritmus::m_nEngine_Lock_Threads),
    EngineInt("m_nengine_checkkoliziaseminarovpoziakoch", nullptr, nullptr,
              &CAlgoritmus::m_nengine_checkkoliziaseminarovpoziakoch),
    EngineFloat("m_nengine_ptypkartapoziciab", nullptr, &CAlgoritmus::m_nengine_ptypkartapoziciab),
    EngineFloat("m_nengine_ptypziakpredmetskupinab", nullptr, &CAlgoritmus::m_nengine_ptypziakpredmetskupinab),
    EngineFloat("m_nengine_ptypziakpredmetskupinaf", nullptr, &CAlgoritmus::m_nengine_ptypziakpredmetskupinaf),
    EngineInt("m_nengine_optimalizujbody", nullptr, nullptr, &CAlgoritmus::m_nEngine_OptimalizujBody),
    EngineInt("m_nengine_jit_maxucebniplocha", nullptr, nullptr, &CAlgoritmus::m_nEngine_JIT_MaxUcebniPlocha),
    EngineInt("m_bengine_optimizenastavpoziciu", nullptr, nullptr, &CAlgoritmus::m_bengine_optimizenastavpoziciu),
    EngineInt("mink", "m_nengine_min_vykop", nullptr, &CAlgoritmus::m_nEngine_min_vykop),
    EngineInt("maxk", "m_nengine_max_vykop", "l", &CAlgoritmus::m_nEngine_max_vykop),
    EngineFloat("maxkp", "m_fengine_max_dozadu_percent", &CAlgoritmus::m_fEngine_max_dozadu_percent),
    EngineInt("m_nengine_max_vykop_celkom", nullptr, nullptr, &CAlgoritmus::m_nEngine_max_vykop_celkom),
    EngineFlag("m_bnahodnegener", EngineKeyKind::Flag, &CAlgoritmus::m_bNahodneGener),
    EngineFlag("m_bengine_zlava_enabled", EngineKeyKind::Flag, &CAlgoritmus::m_bEngine_zlava_enabled),
    EngineFloat("ds", "m_fengine_mrtva_stress", &CAlgoritmus::m_fEngine_mrtva_stress),
    EngineInt("rc", "m_nengine_suvis_kolko", nullptr, &CAlgoritmus::m_nEngine_Suvis_Kolko),
    EngineInt("rmindl", "m_nengine_suvis_puxnychhodin", nullptr, &CAlgoritmus::m_nEngine_Suvis_PuxnychHodin),
    EngineInt("komaxfml", "m_nengine_vykopmaxzmojej", nullptr, &CAlgoritmus::m_nEngine_VykopMaxZMojej),
    {{"threads", "m_nenginethreads", nullptr, nullptr},
     EngineKeyKind::Threads,
     &CAlgoritmus::m_nEngineThreads,
     nullptr,
     nullptr},
    EngineInt("splitsearch", nullptr, nullptr, &CAlgoritmus::m_nEngineSplitSearch),
    EngineInt("busycores", nullptr, nullptr, &CAlgoritmus::m_nEngineBusyCores),
    EngineInt("helperstart", nullptr, nullptr, &CAlgoritmus::m_nEngineHelperStart),
    EngineInt("helpertries", nullptr, nullptr, &CAlgoritmus::m_nEngineHelperTries),
    EngineInt("helpersoon", nullptr, nullptr, &CAlgoritmus::m_nEngineHelperSoon),
    EngineInt("helperbuild", nullptr, nullptr, &CAlgoritmus::m_nEngineHelperBuild),
    EngineInt("helperforkus", nullptr, nullptr, &CAlgoritmus::m_nEngineHelperForkUs),
    EngineInt("helpermibus", nullptr, nullptr, &CAlgoritmus::m_nEngineHelperMibUs),
    EngineInt("helperunittries", nullptr, nullptr, &CAlgoritmus::m_nEngineHelperUnitTries),
    EngineInt("helperlargeheap", nullptr, nullptr, &CAlgoritmus::m_nEngineHelperLargeHeap),
    EngineInt("helperlargeunittries", nullptr, nullptr, &CAlgoritmus::m_nEngineHelperLargeUnitTries),
    EngineInt("portfolio", nullptr, nullptr, &CAlgoritmus::m_nEnginePortfolio),
    EngineInt("helpercap", nullptr, nullptr, &CAlgoritmus::m_nEngineHelperCap),
    EngineInt("helperpages", nullptr, nullptr, &CAlgoritmus::m_nEngineHelperPages),
    EngineInt("helperidle", nullptr, nullptr, &CAlgoritmus::m_nEngineHelperIdle),
    EngineInt("dumpfail", nullptr, nullptr, &CAlgoritmus::dumpfail),
    EngineFlag("optimize", EngineKeyKind::FlagNotZero, &CAlgoritmus::optimize),
    EngineFlag("autogenerzlav", EngineKeyKind::FlagNotZero, &CAlgoritmus::autogenerzlav),
    EngineInt("genericparam1", nullptr, nullptr, &CAlgoritmus::genericparam1),
    EngineInt("rndseed", nullptr, nullptr, &CAlgoritmus::rndseed),
    EngineFlag("hsmode", EngineKeyKind::Flag, &CAlgoritmus::hsmode),
    EngineInt("stoppp", "m_nengine_stop_pp", nullptr, &CAlgoritmus::m_nEngine_stop_pp),
    EngineInt("stopzl", "m_nengine_stop_zl", nullptr, &CAlgoritmus::m_nengine_stop_zl),
    EngineInt("stoptime", "m_nengine_stop_time", nullptr, &CAlgoritmus::m_nengine_stop_time),
    EngineInt("stoptimedokonci", "m_nengine_stop_time_dokonci", nullptr, &CAlgoritmus::m_nengine_stop_time_dokonci),
    EngineInt("batchmode", "huge2", "m_nengine_batchmode", &CAlgoritmus::m_nEngine_batchmode),
    EngineInt("m_nengine_batchmode_maxstagnacia", nullptr, nullptr, &CAlgoritmus::m_nEngine_batchmode_maxStagnacia),
    EngineInt("jit", nullptr, nullptr, &CAlgoritmus::m_nJit),
    EngineInt("jitworker", nullptr, nullptr, &CAlgoritmus::m_nEngine_JitWorker),
    EngineInt("spinlockmode", "m_nengine_spinlockmode", nullptr, &CAlgoritmus::m_nengine_spinlockmode),
    EngineFlag("timers", EngineKeyKind::FlagExactOne, &CAlgoritmus::timers),
    EngineInt("lessonstrictmaxovercapacity", nullptr, nullptr, &CAlgoritmus::lessonstrictmaxovercapacity),
    EngineInt("lessonstrictmaxundercapacity", nullptr, nullptr, &CAlgoritmus::lessonstrictmaxundercapacity),
    {{"profile", nullptr, nullptr, nullptr}, EngineKeyKind::Profile, nullptr, nullptr, nullptr},
    {{"savefile", nullptr, nullptr, nullptr}, EngineKeyKind::SaveFile, nullptr, nullptr, nullptr},
};

// ApplyEngineToken compares and cuts this prefix with the literal length 11, so text and length
// must change together.
constexpr const char* kEngineImportancePrefix = "importance:";
// The literal length that goes with this prefix is 3; a key needs at least a fourth character for
// the index, as in "mr:2".
constexpr const char* kEngineMrPrefix = "mr:";

/// The text's leading number, as the C library's atof reads it; 0 when there is none.
float EngineTextToFloat(const std::string& text) {
    // std::from_chars, unlike atof, accepts neither leading blanks nor a plus sign, so both are
    // stepped over first. It also ignores the C locale: the decimal mark is a point whatever the
    // locale says.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    double d = 0.0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), d);
    // A number too large for a double, such as "1e999", is an error here as well and gives 0. Text
    // after the number is no error: "12abc" gives 12.
    if (result.ec != std::errc()) return 0.0f;
    return static_cast<float>(d);
}

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative char values. Importance names are stored and looked up through this same function, so
// the case they are written in does not matter.
std::string EngineToLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// Tabs, CR, LF and commas become blanks; blanks around are trimmed.
std::string PrepareEngineText(const std::string& strText) {
    std::string text = strText;
    // After this loop the blank is the only separator ParseEngineParameters has to look for:
    // "t0=5,t1=2" becomes "t0=5 t1=2". For the same reason a comma cannot serve as a decimal mark
    // in a value.
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n' || c == ',') c = ' ';
    TrimSpaces(text);
    return text;
}

// The default format gives the shortest text that reads back as the same float: 0.1f prints as
// "0.1", not with the extra digits it would show once widened to double.
std::string FormatEngineFloat(float f) { return fmt::format("{}", f); }

/// Whether an engine text gives the key (case-insensitive, as "key=value").
bool EngineTextNamesKey(const std::string& strText, const std::string& strKey) {
    std::size_t nStart = 0;
    while (nStart < strText.size()) {
        while (nStart < strText.size() && std::isspace(static_cast<unsigned char>(strText[nStart]))) ++nStart;
        std::size_t nEnd = nStart;
        while (nEnd < strText.size() && !std::isspace(static_cast<unsigned char>(strText[nEnd]))) ++nEnd;
        const std::string strToken = strText.substr(nStart, nEnd - nStart);
        const std::size_t nEq = strToken.find('=');
        // The first equals sign must stand exactly at the key's length, so "optimizex=1" does not
        // match "optimize". A bare word has no equals sign; find then returns npos, which is no
        // key's length.
        if (nEq == strKey.size()) {
            bool bSame = true;
            for (std::size_t i = 0; i < nEq && bSame; ++i)
                bSame = std::tolower(static_cast<unsigned char>(strToken[i])) ==
                        std::tolower(static_cast<unsigned char>(strKey[i]));
            // Only the presence of the key counts; the value is not looked at, so "optimize=0" and
            // "optimize=1" both answer true.
            if (bSame) return true;
        }
        nStart = nEnd;
    }
    return false;
}

}  // namespace

// --- the thread count ---------------------------------------------------------------------------

int ComputeEngineThreadCount(int nCores, bool bSecondTable, int nLessons, int nStudents, int* pSpinLockMode) {
    // A core count of 0 or less is taken as 1, which keeps the result from falling below 1.
    nCores = std::max(nCores, 1);
    int nThreads = 1;
    if (bSecondTable) {
        // With this table 1 to 3 cores give as many threads, 4 cores give 3, and 5 or more give 4.
        nThreads = nCores == 4 ? 3 : nCores >= 5 ? 4 : nCores;
        // A null pointer means the caller wants the count only and the spin lock mode stays as it
        // is.
        if (pSpinLockMode) *pSpinLockMode = 0;
    } else {
        // With this table 1 to 5 cores give as many threads, 6 cores give 5, and 7 or more give 7.
        nThreads = nCores >= 7 ? 7 : nCores == 6 ? 5 : nCores;
        if (pSpinLockMode) *pSpinLockMode = 1;
    }
    // The limits for large documents come after the table and can only lower the count. With 8
    // cores on the first table, 1001 lessons give 1 thread, while exactly 1000 fall under the next
    // rule and give 3.
    if (nLessons > 1000) nThreads = 1;
    // Only counts of 4 or more are cut to 3, so a single thread set by the line above is not
    // raised again, and 2 cores with 600 students keep their 2 threads.
    if ((nLessons > 500 || nStudents > 500) && nThreads >= 4) nThreads = 3;
    return nThreads;
}

// --- the layers -----------------------------------------------------------------------------------

void CAlgoritmus::InitEngineLayers(const std::string& strParameters) {
    const bool bBatch = m_pHost->IsBatchMode();
    // Both members must be set before InitEngineSettings runs: it reads m_nEngine_OptimalizujBody
    // to pick the limits of modes 1, 2 and 3, and it assigns neither of the two itself.
    if (m_pRok->m_nRelaxMode == 2) {
        m_nEngine_OptimalizujBody = 2;
        m_nEngine_Mrtvost = 3;
    }
    // Counts the lessons that have a subject and a nonzero seminar number; the others do not weigh
    // on the limit below.
    int nSeminarLessons = 0;
    for (CHodina* pHodina : m_pRok->m_lstHodiny)
        if (pHodina->m_pPredmet && pHodina->m_nSeminar != 0) ++nSeminarLessons;
    // The check is on up to 399 such lessons and off from 400. This is only a default: the setting
    // has its own key in the table, so a text read further down can still change it.
    m_nengine_checkkoliziaseminarovpoziakoch = nSeminarLessons < 400 ? 1 : 0;

    const int nMode = m_pRok->m_nGenerLevel;
    // With this feature on, and outside a batch run, the defaults are those of mode 1 whatever the
    // level is. Levels 2 and 3 then differ only in the batch mode members set below, not in their
    // try limits.
    if (m_pRok->TestModeFeature(1) && !bBatch) {
        InitEngineSettings(1, true);
        if (nMode == 2) {
            // Has to follow the InitEngineSettings call, which resets this member to 0 and the
            // next one to -1.
            m_nEngine_batchmode = 2;
            m_nEngine_batchmode_maxStagnacia = 10;
        } else if (nMode == 3) {
            m_nEngine_batchmode = 3;
            m_nEngine_batchmode_maxStagnacia = -1;
        }
    } else {
        InitEngineSettings(nMode, true);
    }

    if (bBatch) {
        // The first folder that holds the file gives it; none is an empty text and no message.
        std::string strFile;
        for (const std::filesystem::path& folder : m_pHost->GetParameterFileFolders()) {
            if (folder.empty()) continue;  // never the current folder
            bool bRead = false;
            strFile = ReadFileToString(folder / "autogenerparam.txt", &bRead);
            if (bRead) break;
        }
        // The settings above left "optimize" at "autogenerzlav" (still 0 then), so the file's
        // "autogenerzlav=1" alone could never switch the end optimisation on: the file starts
        // from "optimize" on, and its own "optimize=0" still keeps the optimisation off.
        optimize = 1;
        // Read as the user's own settings, so the file may also use the keys that are refused from
        // other sources: devfiles, profile and savefile.
        ParseEngineParameters(strFile, false, EngineTextUser);
        // Replaces what the mode chose. Mode 0, for example, has just set this to 0, and a file
        // with "autogenerzlav=1" makes it 1. Without that key in the file, autogenerzlav still has
        // the value it held before.
        m_bEngine_zlava_enabled = autogenerzlav;
        // Both must be nonzero. Starting from autogenerzlav at 0, a file with neither key ends at
        // 0, "autogenerzlav=1" ends at 1, and "autogenerzlav=1 optimize=0" ends at 0.
        optimize = optimize && autogenerzlav ? 1 : 0;
    }
    // A batch run's command line may switch the end optimisation on as the file does: its
    // "autogenerzlav=1" turns on the relaxed retries and the optimisation ("optimize=0" after
    // it still keeps the optimisation off).
    const std::uint8_t nZlavaBefore = autogenerzlav;
    // Comes after the file, so a key given in both takes the value from here. It is parsed even
    // when empty, which then leaves m_strEngineParameters empty.
    ParseEngineParameters(m_pHost->GetEngineParameters(), false, EngineTextUser);
    // Only a change from zero to nonzero counts. If the file had already switched autogenerzlav
    // on, its own "optimize=0" must survive, and this block would otherwise undo it.
    if (bBatch && autogenerzlav && !nZlavaBefore) {
        m_bEngine_zlava_enabled = 1;
        // The value of optimize alone cannot tell whether this text set it to 0 or merely left it
        // at 0, so the text itself is searched for the key.
        if (!EngineTextNamesKey(m_pHost->GetEngineParameters(), "optimize")) optimize = 1;
    }
    // The last layer, which wins over all the texts before it. Its source is not the user's own,
    // so devfiles, profile and savefile are refused and reported as illegal. Skipping an empty
    // text keeps the host's text in m_strEngineParameters.
    if (!strParameters.empty()) ParseEngineParameters(strParameters, false, EngineTextOther);
    // No text gave the thread count ("threads=0" leaves it too): the processor cores do. A run
    // told its count never reads the processor topology.
    if (m_nEngineThreads == kEngineThreadsFromCores) m_nEngineThreads = EngineThreadsFromCores(false);
}

// Feeds the host's core count and the document's lesson and student counts to
// ComputeEngineThreadCount. With false it passes a null pointer, so a spin lock mode that a text
// has set is not overwritten; InitEngineLayers depends on this when it calls here after the texts.
int CAlgoritmus::EngineThreadsFromCores(bool bSpinLockMode) {
    return ComputeEngineThreadCount(m_pHost->GetProcessorCoreCount(), m_pHost->UsesSecondThreadTable(),
                                    m_pRok->m_lstHodiny.GetCount(), m_pRok->m_lstZiaci.GetCount(),
                                    bSpinLockMode ? &m_nengine_spinlockmode : nullptr);
}

// Assigns the defaults, lets the mode's case replace some of them and triples the t values at the
// end. Only members assigned here are reset; others with a key in the table, such as hsmode or
// rndseed, and the importance overrides keep what they held. With bThreadsLater the thread count
// may be left at kEngineThreadsFromCores, and the caller must replace it before the count is used,
// as InitEngineLayers does.
void CAlgoritmus::InitEngineSettings(int nMode, bool bThreadsLater) {
    m_nEngine_typ = nMode;
    m_nEngine_t0 = 50;
    m_nEngine_t1 = 0;
    m_nEngine_t2 = 500;
    m_nEngine_max_vykop_celkom = 60;
    // A kick-out step takes off at least 4 and at most 15 colliding units (was 5 and 20): on the
    // converted schools with FET's hard rules binding the smaller steps need fewer tries to a
    // complete pass (bench RESULTS, branch s12-mid); the modes below that set their own keep them.
    m_nEngine_min_vykop = 4;
    m_nEngine_max_vykop = 15;
    m_fEngine_max_dozadu_percent = 0.1f;
    m_fEngine_mrtva_stress = 0.3f;
    m_nEngine_Suvis_Kolko = 200;
    m_nEngine_Suvis_PuxnychHodin = -1;
    m_nEngine_VykopMaxZMojej = -1;
    m_nEngine_stop_pp = -1;
    m_nengine_stop_zl = -1;
    m_nengine_stop_time = -1;
    m_nengine_stop_time_dokonci = -1;
    m_nEngine_batchmode = 0;
    m_nEngine_batchmode_maxStagnacia = -1;
    m_nJit = 2;
    m_nEngine_JitWorker = 1;
    // Each entry starts at 1; a text's "mr:n" key replaces a single one.
    m_fMr.fill(1.0f);
    // Stays at 1 for an auxiliary model or when the host does not allow several cores; otherwise
    // the block further down replaces it. A "threads" key in a text can still change it in either
    // case.
    m_nEngineThreads = 1;
    m_nEngineSplitSearch = 0;
    m_nEngineBusyCores = 0;
    m_nEngineHelperStart = -1;
    m_nEngineHelperTries = -1;
    m_nEngineHelperSoon = 10;
    m_nEngineHelperBuild = 100;
    m_nEngineHelperForkUs = 3000;
    m_nEngineHelperMibUs = 20000;
    m_nEngineHelperUnitTries = 0;
    m_nEngineHelperLargeHeap = 29;
    m_nEngineHelperLargeUnitTries = 40;
    m_nEnginePortfolio = 1;
    m_nEngineHelperCap = 200000;
    m_nEngineHelperPages = 0;
    m_nEngineHelperIdle = 1;

    m_bEngine_zlava_enabled = m_pRok->m_nRelaxMode != 0 ? 1 : 0;
    m_bNahodneGener = m_pRok->m_bNahodneGener ? 1 : 0;
    // In a batch run autogenerzlav decides instead of the document's relax mode. It is read here
    // and not reset, so on the way through InitEngineLayers this is its value from before the
    // texts.
    if (m_pHost->IsBatchMode()) {
        m_bEngine_zlava_enabled = autogenerzlav;
        optimize = autogenerzlav;
    }

    if (m_pHost->AllowsSeveralCores() && !m_bAuxiliary) {
        if (bThreadsLater) {
            // The texts may still give the count; the cores are counted only if none does.
            ComputeEngineThreadCount(1, m_pHost->UsesSecondThreadTable(), 0, 0, &m_nengine_spinlockmode);
            // Holds the place of the count until the texts have been read. The call above is made
            // only for the spin lock mode it writes, and its result is dropped. That mode has to
            // be set now, so that a text can still override it.
            m_nEngineThreads = kEngineThreadsFromCores;
        } else {
            // No text is waited for here, so the cores are counted at once and the spin lock mode
            // is written along with the count.
            m_nEngineThreads = EngineThreadsFromCores(true);
        }
    }

    // Read once for the cases below. It changes the limits of modes 1, 2 and 3 and has no effect
    // on the others.
    const bool bOB2 = m_nEngine_OptimalizujBody == 2;
    // Each case replaces only some of the defaults above. The t values in the cases are those
    // before the tripling at the end, so the number a run gets is three times the one written
    // here. A mode without a case runs on the plain defaults.
    switch (nMode) {
    case -5:
        m_nEngine_t0 = 50;
        m_nEngine_t1 = 0;
        // Becomes 156000 after the tripling.
        m_nEngine_t2 = 52000;
        m_nEngine_max_vykop_celkom = 200;
        m_nEngine_min_vykop = 10;
        m_nEngine_max_vykop = 40;
        m_fEngine_max_dozadu_percent = 0.2f;
        m_fEngine_mrtva_stress = 0.05f;
        m_bEngine_zlava_enabled = 0;
        break;
    // Keeps all other defaults and only forces this switch on, even when the document's relax mode
    // is 0.
    case -4: m_bEngine_zlava_enabled = 1; break;
    case -3:
        m_nEngine_t0 = 50;
        m_nEngine_t2 = 1000;
        m_nEngine_max_vykop_celkom = 100;
        m_bEngine_zlava_enabled = 0;
        break;
    case -2:
        m_nEngine_t0 = 50;
        // Stays 0 after the tripling too, where the default would have become 1500.
        m_nEngine_t2 = 0;
        m_bEngine_zlava_enabled = 0;
        break;
    case -1:
        m_nEngine_t0 = 50;
        m_nEngine_t2 = 200;
        // Modes -5, -3, -2, -1 and 0 force this switch off whatever the relax mode says, while
        // modes 1, 2 and 3 leave the choice made above. In a batch run InitEngineLayers sets the
        // switch again after reading the parameter file.
        m_bEngine_zlava_enabled = 0;
        break;
    case 0:
        m_nEngine_t0 = 50;
        m_nEngine_t2 = 250;
        m_bEngine_zlava_enabled = 0;
        break;
    case 1:
        // Gives 3000 or 1500 after the tripling.
        m_nEngine_t2 = bOB2 ? 1000 : 500;
        m_nEngine_max_vykop_celkom = 60;
        break;
    case 2:
    case 3:
        m_nEngine_t0 = 50;
        m_nEngine_t1 = 0;
        // After the tripling mode 2 gets 45000 or 1800 and mode 3 gets 120000 or 6000, the larger
        // figure when bOB2 is set.
        m_nEngine_t2 = nMode == 2 ? (bOB2 ? 15000 : 600) : (bOB2 ? 40000 : 2000);
        // Runs the other way round from the line above: the larger total goes with bOB2 off, 500
        // against 100 in mode 2 and 20000 against 2000 in mode 3.
        m_nEngine_max_vykop_celkom = nMode == 2 ? (bOB2 ? 100 : 500) : (bOB2 ? 2000 : 20000);
        m_nEngine_min_vykop = 10;
        m_nEngine_max_vykop = 40;
        m_fEngine_max_dozadu_percent = 0.2f;
        m_fEngine_mrtva_stress = nMode == 2 ? 0.1f : 0.05f;
        break;
    default: break;
    }
    // Applies to every mode, so the plain defaults of 50, 0 and 500 become 150, 0 and 1500. Texts
    // are read after this and are not scaled: "t0=50" really sets 50.
    m_nEngine_t0 *= 3;
    m_nEngine_t1 *= 3;
    m_nEngine_t2 *= 3;
}

// --- the text ----------------------------------------------------------------------------------------

void CAlgoritmus::ParseEngineParameters(const std::string& strText, bool bRangesOnly, EngineTextSource source) {
    // Splits the text into tokens, resolves ranges and hands each key and value to
    // ApplyEngineToken. An illegal token gives a warning and the rest of the text is still read,
    // so one bad token does not lose the others. When a key appears twice, the later one wins.
    const std::string text = PrepareEngineText(strText);
    // Replaced on each call, so it holds the prepared form of the last text parsed, not all the
    // layers together.
    m_strEngineParameters = text;
    std::string strUsed;
    std::size_t nPos = 0;
    while (nPos < text.size()) {
        // One token: up to the next blank. A token must be "key=value" (a bare key would
        // otherwise be read with a value cut from its own name).
        std::size_t nEnd = text.find(' ', nPos);
        if (nEnd == std::string::npos) nEnd = text.size();
        const std::string strToken = text.substr(nPos, nEnd - nPos);
        nPos = nEnd;
        while (nPos < text.size() && text[nPos] == ' ') ++nPos;
        if (strToken.empty()) continue;

        // The first equals sign divides the token, so any further one belongs to the value. A
        // token with nothing before the sign, or nothing after it, is illegal.
        const std::size_t nEq = strToken.find('=');
        bool bLegal = nEq != std::string::npos && nEq > 0;
        std::string strKey;
        std::string strValue;
        if (bLegal) {
            strKey = strToken.substr(0, nEq);
            strValue = strToken.substr(nEq + 1);
            TrimSpaces(strKey);
            TrimSpaces(strValue);
            // The table and the prefixes are in lower case, so the key is brought to that form.
            // The value keeps its case.
            strKey = EngineToLower(strKey);
            bLegal = !strKey.empty() && !strValue.empty();
        }
        bool bApply = true;
        if (bLegal) {
            // The search starts at the second character so that a leading minus counts as a sign:
            // "-1" is a plain value, "10-20" is a range, and "-5--1" is the range from -5 to -1. A
            // later dash makes a range wherever it stands, so a value with a negative exponent
            // cannot be written.
            const std::size_t nDash = strValue.find('-', 1);
            if (nDash != std::string::npos) {
                const float fLo = EngineTextToFloat(strValue.substr(0, nDash));
                const float fHi = EngineTextToFloat(strValue.substr(nDash + 1));
                // One random draw per range, in steps of a hundredth of its width. k is at most
                // 99, so the upper end itself is not reached.
                const int k = Rand() % 100;
                // For "10-20" and k = 37 this gives "13.700000", which an Int key reads as 13 and
                // a Float key as 13.7. The fixed format never writes an exponent, which reading an
                // integer from the start of the text would cut off.
                strValue = fmt::format("{:.6f}", static_cast<double>(fLo) + k * (static_cast<double>(fHi) - fLo) / 100.0);
            } else if (bRangesOnly) {
                // A plain value is passed over without being applied. The token remains legal, so
                // it raises no warning and is still listed in the message at the end.
                bApply = false;
            }
            // An unknown key, a value out of range and a key refused for this source all come back
            // as false and lead to the same warning.
            if (bApply) bLegal = ApplyEngineToken(strKey, strValue, source);
        }
        if (!bLegal) {
            AddWarning(ProblemKindNone, "Illegal advanced parameter: " + strToken, m_pRok, "advanced", "");
            continue;
        }
        if (!strUsed.empty()) strUsed += " ";
        // Lists the token as it was written: a range appears as "t0=10-20", not as the value drawn
        // from it.
        strUsed += strToken;
    }
    if (!strUsed.empty()) AddWarning(ProblemKindNone, "Using engine parameters: " + strUsed, m_pRok, "advanced", "");
}

// Sets one key without the steps ParseEngineParameters adds: no warning, no trimming, and no
// ranges, so "t0=10-20" sets 10. Blanks do not split the token, so an importance name may contain
// them here. Returns false for a token without an equals sign, with an empty key or with an empty
// value. It counts as a source other than the user, which rules out devfiles, profile and
// savefile.
bool CAlgoritmus::SetEngineKey(const std::string& strToken) {
    const std::size_t nEq = strToken.find('=');
    if (nEq == std::string::npos || nEq == 0 || nEq + 1 == strToken.size()) return false;
    return ApplyEngineToken(EngineToLower(strToken.substr(0, nEq)), strToken.substr(nEq + 1), EngineTextOther);
}

// Tries devfiles, then the table, then the two prefixed forms, and returns whether the value was
// taken. The key must already be in lower case and the value must not be empty; both callers see
// to that.
bool CAlgoritmus::ApplyEngineToken(const std::string& strKey, const std::string& strValue, EngineTextSource source) {
    // Handled apart from the table, so GetEngineSettingsText does not list it.
    if (strKey == "devfiles") {
        // Developer files go into the current folder: only the user's own settings ask for them.
        if (source != EngineTextUser) return false;
        m_bDeveloperFiles = TextToInt(strValue) != 0 ? 1 : 0;
        return true;
    }
    for (const SEngineKey& entry : kEngineKeyTable) {
        // The first letter first: a text of importance keys would otherwise measure and compare
        // each of the table's keys for each of its own.
        const bool bMatch =
            std::any_of(std::begin(entry.m_aKeys), std::end(entry.m_aKeys),
                        [&strKey](const char* pKey) { return pKey && pKey[0] == strKey[0] && strKey == pKey; });
        // The first row that matches ends the search, so a name repeated in a later row would
        // never be reached.
        if (!bMatch) continue;
        const int nValue = TextToInt(strValue);
        switch (entry.m_kind) {
        case EngineKeyKind::Int: this->*entry.m_pInt = nValue; break;
        case EngineKeyKind::Float: this->*entry.m_pFloat = EngineTextToFloat(strValue); break;
        case EngineKeyKind::Flag: this->*entry.m_pFlag = nValue != 0 ? 1 : 0; break;
        // Compares the text and not the number: "optimize=00" sets this flag, while the same value
        // on a row of kind Flag clears it.
        case EngineKeyKind::FlagNotZero: this->*entry.m_pFlag = strValue != "0" ? 1 : 0; break;
        case EngineKeyKind::FlagExactOne: this->*entry.m_pFlag = strValue == "1" ? 1 : 0; break;
        case EngineKeyKind::Threads:
            // A 0 leaves the member alone, so a count still to be taken from the cores stays that
            // way. Other values are forced into the range: 12 becomes 8 and -3 becomes 1.
            if (nValue != 0) this->*entry.m_pInt = std::clamp(nValue, 1, 8);
            break;
        case EngineKeyKind::Profile:
        case EngineKeyKind::SaveFile:
            // These make a result upload carry the whole timetable file: a text that came with a
            // document or a caller must not switch that on.
            if (source != EngineTextUser) return false;
            // These two rows have no member pointers; their values live with the host, which
            // GetEngineSettingsText asks for them as well.
            if (entry.m_kind == EngineKeyKind::Profile)
                m_pHost->SetProfilingValue(nValue);
            else
                m_pHost->SetSaveFileValue(nValue);
            break;
        }
        return true;
    }
    if (strKey.compare(0, 11, kEngineImportancePrefix) == 0) {
        // The keyword is checked here but stored as text, so a value that is not a known keyword
        // never gets into the overrides.
        if (ParseImportanceKeyword(strValue) < 0) return false;
        // The name is what follows the 11 characters of the prefix, already in lower case. A
        // second override for the same name replaces the first.
        m_ImportanceOverrides[strKey.substr(11)] = strValue;
        return true;
    }
    if (strKey.size() >= 4 && strKey.compare(0, 3, kEngineMrPrefix) == 0) {
        const int n = TextToInt(strKey.substr(3));
        const float w = EngineTextToFloat(strValue);
        // The range check must come before the index is used below. The weight is tested as !(w >
        // 0) so that a "nan" value is refused along with zero and negative numbers; w <= 0 would
        // let it through.
        if (n < 0 || n > 5 || !(w > 0.0f)) return false;
        m_fMr[static_cast<std::size_t>(n)] = w;
        return true;
    }
    return false;
}

// Lower-cases the name as ApplyEngineToken did when storing it. An empty result means there is no
// override: it cannot be a stored value, because empty values are refused before they get here.
std::string CAlgoritmus::GetImportanceOverride(const std::string& strConstraintName) const {
    const auto it = m_ImportanceOverrides.find(EngineToLower(strConstraintName));
    return it == m_ImportanceOverrides.end() ? std::string() : it->second;
}

// Writes one "key=value" line per table row, under the row's first name, then the mr weights and
// the importance overrides. The values are the current ones, after all layers, ranges and
// clamping, so they can differ from the text that was given.
std::string CAlgoritmus::GetEngineSettingsText() const {
    std::string text;
    for (const SEngineKey& entry : kEngineKeyTable) {
        std::string strValue;
        switch (entry.m_kind) {
        case EngineKeyKind::Int:
        // Before InitEngineLayers has finished, the thread row can still show
        // kEngineThreadsFromCores in place of a real count.
        case EngineKeyKind::Threads: strValue = std::to_string(this->*entry.m_pInt); break;
        case EngineKeyKind::Float: strValue = FormatEngineFloat(this->*entry.m_pFloat); break;
        case EngineKeyKind::Flag:
        case EngineKeyKind::FlagNotZero:
        case EngineKeyKind::FlagExactOne: strValue = std::to_string(static_cast<int>(this->*entry.m_pFlag)); break;
        case EngineKeyKind::Profile: strValue = std::to_string(m_pHost->GetProfilingValue()); break;
        case EngineKeyKind::SaveFile: strValue = std::to_string(m_pHost->GetSaveFileValue()); break;
        }
        text += std::string(entry.m_aKeys[0]) + "=" + strValue + "\n";
    }
    // The weights and overrides have no rows in the table, so they are added by hand in the same
    // prefixed form that ApplyEngineToken accepts.
    for (std::size_t n = 0; n < m_fMr.size(); ++n) text += "mr:" + std::to_string(n) + "=" + FormatEngineFloat(m_fMr[n]) + "\n";
    for (const auto& [strName, strKeyword] : m_ImportanceOverrides) text += "importance:" + strName + "=" + strKeyword + "\n";
    return text;
}

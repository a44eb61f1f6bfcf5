#pragma once
// SEngineSettings: the engine settings of one generator, one value. They are read in one
// place, CAlgoritmus::InitEngineLayers (CAlgoritmus_Engine.cpp), in layers: the values
// below, the generation mode's defaults (InitEngineSettings), "autogenerparam.txt" in a
// batch run, the user's engine text of the host, and the caller's text. The keys of the
// text are the table of CAlgoritmus_Engine.cpp ("key=value"; GetEngineSettingsText lists
// them); the members keep the names of their keys. The generator holds them as its base,
// so the search reads them as its own members.

#include <array>
#include <cstdint>
#include <map>
#include <string>

struct SEngineSettings {
    int m_nEngine_typ = 0;                                     ///< the generation mode of the last InitEngineSettings
    std::string m_strEngineParameters;                         ///< the text last parsed, prepared
    std::map<std::string, std::string> m_ImportanceOverrides;  ///< constraint name (lower case) -> keyword
    int m_nEngine_t0 = 0;
    int m_nEngine_t1 = 0;
    int m_nEngine_t2 = 0;
    int m_nengine_fast_triesmin = 0;
    int m_bengine_fastchecktries05 = 0;
    int m_bengine_priorita2 = 1;
    int m_nengine_suvis_pridaj = 0;
    int m_nengine_suvis_t2 = 0;
    int m_nengine_repair = 400;  ///< steps per given-up unit of the repair at a pass's end; 0: no repair
    /// Above 0: the repair's fewest units weigh a collision that names more units than this only
    /// with the value's other collisions' units off for a moment (CollectValueUnits); 0: off.
    int m_nengine_repairwide = 0;
    int m_nengine_kickwide = 0;  ///< the same for the kick-out's probe of collision shares
    /// A unit a kick-out step took off goes back to the value it held when that value breaks
    /// nothing, before its direct placement searches: 1 the units after the failing one in the
    /// order (the default), 2 every unit the step takes off; 0: off.
    int m_nengine_keepvalue = 1;
    /// The units a kick-out step takes off follow the unit it puts first in the order the step's
    /// walk back took them off (0, the default: the last first); 1: in the order they stood.
    int m_nengine_kickorder = 0;
    /// The rigid blocks the groups' full weeks force (CAlgoritmus_Blocks.cpp), a sum of: 1 the loop
    /// places a card's mates (one card of its length of each other part of its block) at its period
    /// once it has placed the card; 2 a kick-out step takes a card's mates at its period off with it;
    /// 4 only the blocks of one card length (else every block whose parts have the same card
    /// lengths); 8 the mates count as units of the step; 16 a block card's direct placement first
    /// looks for a period where it and its pending mates all stand; 32 the kick-out probe of a block
    /// card also names what stands in its pending mates' way at each of its periods; 64 a block
    /// card a placement's search moved takes its mates from its old period along. 0: off (the
    /// default).
    int m_nengine_blockunit = 0;
    /// Above 0: the search ranks a card's position in a component of full weeks (its groups taught
    /// at every free period) after the positions that keep an exact cover of the component at
    /// each of its periods fillable by the parts standing there and parts with cards pending;
    /// 0: off (the default).
    int m_nengine_coverorder = 0;
    /// Above 0: the passes of a batch are cut after so many tries times the pass's term of the
    /// sequence 1, 1, 2, 1, 1, 2, 4, ... (restarts); 0: every pass runs to its end; below 0: by
    /// the rule of the groups taught apart (PassCap, search README).
    int m_nengine_passcap = -1;
    int m_nengine_valuecompact = -1;  ///< 1-4: a card's positions next to its teachers' cards first (search README); 0: off;
                                     ///< below 0: 4, or 0 where the rule of the groups taught apart fires (RunValueCompact)
    int m_nengine_teacherday = 0;  ///< 1: the repair takes off the whole teacher-day of a card's new day
    int m_nengine_teacherweek = 0;      ///< above 0: the repair's teacher-week move, its budget of tried values; 0: off
    int m_nengine_teacherweekloop = 0;  ///< above 0: the placement loop's teacher-week move before a kick-out step, its budget
    int m_nengine_carry = 0;       ///< 1: a batch pass starts with the learnt weights of the pass before
    int m_nengine_roomsafter = 1;  ///< 1: the placed cards of a result cut short get rooms after the search; 0: off
    int m_nengine_startstate = 0;  ///< 1: a pass starts from the document's placement (CAlgoritmus_StartState.cpp); 0: off
    int m_nengine_groupdays = 0;       ///< above 0: a repair stalled after so many seconds of the run lays group days again; 0: off
    int m_nengine_groupdayscount = 0;  ///< days a group-day move lays again; 0: 2
    int m_nengine_groupdaysbudget = 0; ///< tries of a card taken off by a group-day move; 0: the repair's
    int m_nengine_groupdaysstall = 0;  ///< steps without a gain that end the walk after a group-day move; 0: 300
    int m_nengine_groupdaysform = 0;   ///< 1: every other group-day move lays the days of a teacher's card's classes
    int m_nengine_groupdayslate = 0;   ///< 1: group-day moves only once the time left is shorter than the pass has run; 0: off
    int m_nengine_groupcover = 0;      ///< 1: a group-day move of form 3-5 lays its days as an exact cover of their cells; 0: off
    int m_nengine_recreate = 0;        ///< above 0: a repair stalled after so many seconds of the run goes on with ruin and recreate; 0: off
    int m_nengine_recreateform = 2;    ///< the region a ruin-and-recreate move takes off (search README); 2: a share at random
    int m_nengine_recreatedays = 0;    ///< days of a region of form 0 or 1; 0: 2
    int m_nengine_recreateshare = 0;   ///< thousandths of the cards form 2 takes off; 0: 60
    int m_nengine_recreatetries = 0;   ///< tries of a ruin-and-recreate move; 0: 20 000
    int m_nengine_recreatekicks = 0;   ///< a unit's kick-out total within a ruin-and-recreate move; 0: the pass's
    int m_nengine_recreatefreeze = 1;  ///< 1: a ruin-and-recreate move holds the cards outside its region where they stand; 0: not
    int m_nengine_recreatelate = 0;    ///< above 0: late acceptance over so many moves; 0: a move is kept when no worse
    /// The repair's freed days: every placed card of the pending card's classes and teachers on so
    /// many days taken off and placed again with the rest held; 0 off (CAlgoritmus_Recreate.cpp).
    int m_nengine_freedays = 0;
    int m_nengine_freestall = 100;  ///< the repair's steps without a gain before the freed days start; 0: at once
    int m_nengine_freetries = 0;    ///< tries of a freed-days step; 0: 20 000
    /// Ejection chains in the repair of so many levels; 0 off; below 0 by the rule (EjectDepth).
    int m_nengine_ejectdepth = -1;
    int m_nengine_ejectcalls = 0;      ///< the values an ejection chain may try in all; 0: 24
    int m_nengine_ejectpending = 0;    ///< 1: a repair step tries a chain for its pending unit first; 0: not
    int m_nengine_ejectbranch = 0;     ///< the values one level of an ejection chain tries; 0: 3
    int m_nengine_ejectwide = 0;       ///< the units one level of an ejection chain may take off; 0: 2
    /// The placement loop's eviction step before a kick-out step (CAlgoritmus_Evict.cpp), a sum:
    /// 1 on, 2 an ejection chain first, 4 before the unit's larger-budget search, 8 the chain
    /// alone; 0 off; below 0 by the rule (EvictLoopMode).
    int m_nengine_evictloop = -1;
    int m_nengine_evictwide = 0;       ///< the units an eviction step may take off, and a narrow collision's; 0: 3
    int m_nengine_evicttabu = -1;      ///< the units of the latest eviction steps none takes off; below 0: 8
    /// The tries of a short chain asked before the unit's larger-budget search where the loop's chain
    /// runs after it (the full chain still follows a failed search); 0: none.
    int m_nengine_evictfirst = 0;
    int m_nengine_evictfirstlate = 0;  ///< 1: "evictfirst" only once the pass has widened its budgets
    /// The tries of a chain's unit's own placement below the chain's first level; 0: the step's.
    int m_nengine_ejectbudget = 0;
    /// The repair's lane move: an exchange of two periods' lanes that leaves at most so many cards
    /// in the way, those taken off and placed again; 0 off (LaneWide).
    int m_nengine_lanewide = 0;
    int m_nengine_lanetries = 0;    ///< the lane moves one pending card tries; 0: 4
    int m_nengine_lanestall = 100;  ///< the repair's steps without a gain before the lane moves start; 0: at once
    /// 2: a card of the other window that shares students with the pending card is in the way
    /// too (taken off and placed again) instead of refusing the exchange; 1: only the cards that
    /// hold a moved card's teacher.
    int m_nengine_laneform = 2;
    int m_nengine_lanechain =
        1;  ///< 1: a lane move's card in the way its placement cannot put back goes through an ejection chain; 0: not
    int m_nengine_repairrounds = 1;    ///< repairs of a pass's end, each from the placement loop's end state
    int m_nengine_repairstall = 1500;  ///< the repair ends so many steps after it last left fewer units pending
    int m_nengine_repairmax = -1;      ///< the repair runs for a pass that gave up at most so many units; below 0:
                                       ///< the larger of 24 and one unit in 12
    /// The block order: 1 every pass starts with its cards ordered by their groups' contention
    /// ("blockhard" hundredths, where "hardfirst" is 0) and values them as "valuecompact=3"
    /// (where "valuecompact" is 0); 0 off; below 0 by the rule (BlockOrder).
    int m_nengine_blockorder = -1;
    /// Above 0: a card's positions after which no other card of its class can start the next period
    /// of the day go first ("valuehole", search README); 0 off (the default); below 0 where the
    /// block order is on.
    int m_nengine_valuehole = 0;
    /// A card tied to others by the together rule tries first the positions where the most of its
    /// tied areas have a card starting or could start one ("tiedorder", search README): 1 where no
    /// other value order puts the card's positions in bands, 2 always, 0 off; below 0 by the rule
    /// (CAlgoritmus::TiedOrder: 1 where the rule of "hardperday" fires).
    int m_nengine_tiedorder = -1;
    int m_nengine_blockhard = 30;
    /// Moves taken back by restoring the cells their change touched (the network's trail)
    /// instead of propagating the reverse change: 1 a ranked move's trial, 2 the kick-out
    /// walk's moves too; 0 every undo propagates.
    int m_nengine_trailundo = 2;
    int m_nengine_blockrepair = 0;  ///< 1: the repair ranks values as the block order does; 0: by "valuecompact"
    int m_nengine_hardfirst = -1;      ///< hundredths: the first order starts the most contended cards first; 0: off;
                                       ///< below 0: by the rule of the groups taught apart (search README)
    /// Above 0: the contention of "hardfirst" and the block order counts of a class only the
    /// lessons of the card's own group (the class's smallest area of one card a period holding
    /// the card's lesson), not those of the whole class; 0: every such area (search README).
    int m_nengine_hardgroup = 0;
    /// The contention order where nearly every teacher's one limit is her periods a day (with
    /// "hardfirst" not set and its own rule not firing): below 0 300 there, 0 off, above 0 that
    /// weight there (hundredths; search README).
    int m_nengine_hardperday = -1;
    /// hundredths: the first order starts the cards of the most groups times periods first (a
    /// card's groups times its length, over the largest); 0: off.
    /// A pass ends (cut, as at a limit) once its placement loop has given up more than
    /// "giveupcutunits" units, so that its worker goes on with its next pass: 1 in the helpers,
    /// 2 in every pass, 0 (and below) never. Only passes that start before "giveupcutuntil" per
    /// cent of the time limit are cut.
    int m_nengine_giveupcut = 0;
    int m_nengine_giveupcutunits = 2;
    int m_nengine_giveupcutuntil = 50;
    int m_nengine_bigfirst = -1;
    int m_nengine_bigfirstpow = 1;     ///< "bigfirst" counts a card's groups times its length to this power
    int m_nengine_exchangeloop = -1;   ///< 1: with the exchange on, the placement loop tries it before a kick-out step; below 0: when the rule switched it on; 0: never
    /// The repair's chains of exchanges once its walk stalls with time left: the windows of a
    /// pending card whose cards in the way are moved first, where the exchange is on (0 off;
    /// below 0: 12).
    int m_nengine_exchangechain = 0;
    int m_nengine_exchange = -1;       ///< 1: the repair frees a pending card's window by exchanging two windows (2: closed over the teachers too); 0: off; below 0: by the full weeks' rule
    /// Per cent of the time limit ("stoptime"): a placement loop that has run so long gives a unit
    /// up after "latekicks" kick-outs from then on (when fewer than its total); below 0: never.
    int m_nengine_lateloop = 50;
    int m_nengine_latekicks = 10;
    /// Kick-out steps of a placement loop after which it gives units up after "latekicks" as at
    /// "lateloop" (whichever comes first): 0 never; below 0 by the rule (where the exchange is in
    /// the placement loop: kLoopLateStepsByRule; else never).
    int m_nengine_latesteps = -1;
    int m_nengine_widenafter = 200;    ///< a pass widens its budgets so after so many kick-out steps; -1: never
    /// The tries a larger-budget placement of the placement loop may use before it fails (its
    /// budget still shapes its tree): 0 no cap, above 0 that many, -1 a cap the pass learns
    /// (in a pass of at most "capunits" units; a larger pass caps nothing).
    int m_nengine_t2cap = -1;
    int m_nengine_capunits = 700;      ///< the learnt cap works only in a pass of at most so many units; below 0: any
    int m_nengine_bigcap = 400;        ///< with "t2cap=-1", the fixed cap of a pass over "capunits" units; 0: none
    int m_nengine_bigcaplearn = 0;     ///< above 0: a pass over "capunits" units learns a cap below "bigcap", a kick-out step priced at so many per cent of its tries; 0: off
    int m_nengine_capmin = 100;        ///< with "t2cap=-1", the lowest cap a pass may learn (its ladder: 50, 100, 150, 200, 300, 400, 600)
    int m_nengine_capwarm = 300;       ///< with "t2cap=-1", the cap of a learning pass's first twelve placements; 0: the ceiling
    int m_nengine_capceiling = 0;      ///< with "t2cap=-1", the cap of a learning pass's placements the learnt cap leaves uncapped; 0: none
    int m_nengine_midcap = 200;        ///< the lower cap such a pass takes unless its "bigcap" placements say it does not pay; 0: "bigcap" always
    int m_nengine_t0cap = 0;           ///< the same for the direct placements of the loop (0 or above 0)
    /// The early caps of a pass of at most "capunits" units, with "t2cap" and "t0cap" as by
    /// default: until the pass has made so many kick-out steps (and while it has not widened) its
    /// direct placements are capped at "earlyt0cap" tries and its larger-budget ones at
    /// "earlyt2cap"; 0: off. 100 by default (bench/RESULTS.md, branch s23-small).
    int m_nengine_earlycap = 100;
    int m_nengine_earlyt0cap = 40;     ///< the early cap of a direct placement
    int m_nengine_earlyt2cap = 50;     ///< the early cap of a larger-budget placement
    int m_nengine_earlyunits = 700;    ///< only a pass of at most so many units takes the early caps; below 0: any
    int m_nengine_wident2 = -1;        ///< a widened pass's "t2", per cent of the run's; -1: by the rule (WidenT2Percent)
    int m_nengine_widenmaxk = 50;      ///< a widened pass's "maxk", per cent of the run's (not below "mink")
    int m_nengine_widenhard = 0;       ///< hundredths of the contention a unit's base gets when its pass widens; 0: none
    int m_nengine_widenunits = 700;    ///< only a pass of at most so many units widens; below 0: any
    /// A pass of at most "smallunits" units (below 0: any; 0: none) kicks out at most
    /// "smallmaxk" and at least "smallmink" units a step (when fewer than "maxk" and "mink").
    int m_nengine_smallunits = 700;
    int m_nengine_smallmink = 1;
    int m_nengine_smallmaxk = 8;
    int m_nengine_smallwidened = 0;  ///< 1: a widened pass keeps the smaller steps; 0: it widens from the run's
    int m_nEngine_Mrtvost = 0;
    std::uint8_t m_boptimalizujpozlave = 1;
    int m_bengine_doubleoptimtries = 0;
    int m_nengine_mintriesver = 0;
    int m_bEngine_BackTrack = 0;
    int m_nEngine_Lock_Threads = 0;
    int m_nengine_checkkoliziaseminarovpoziakoch = 0;
    float m_nengine_ptypkartapoziciab = 1.0f;
    float m_nengine_ptypziakpredmetskupinab = 1.0f;
    float m_nengine_ptypziakpredmetskupinaf = 1.0f;
    int m_nEngine_OptimalizujBody = 0;
    int m_nEngine_JIT_MaxUcebniPlocha = 0;
    int m_bengine_optimizenastavpoziciu = 0;
    int m_nEngine_min_vykop = 0;
    int m_nEngine_max_vykop = 0;
    float m_fEngine_max_dozadu_percent = 0.0f;
    int m_nEngine_max_vykop_celkom = 0;
    std::uint8_t m_bNahodneGener = 0;
    std::uint8_t m_bEngine_zlava_enabled = 0;
    float m_fEngine_mrtva_stress = 0.0f;
    int m_nEngine_Suvis_Kolko = 0;
    int m_nEngine_Suvis_PuxnychHodin = 0;
    int m_nEngine_VykopMaxZMojej = 0;
    int m_nEngineThreads = 1;
    /// "splitsearch": kick-out searches are split over the slave threads (0: the master searches alone).
    int m_nEngineSplitSearch = 0;
    /// "busycores": 1 lets a batch's passes side by side start their helpers where the load
    /// leaves no core free (0: only on free cores; for measuring on a shared machine).
    int m_nEngineBusyCores = 0;
    /// "helperstart": milliseconds a batch's first pass runs alone before the helpers of the
    /// passes side by side start (-1: the runner decides from the model's size).
    int m_nEngineHelperStart = -1;
    /// "helpertries": the tries of a batch's first pass after which the helpers of the passes
    /// side by side are due, if "helperstart"'s time has not come before (0: by the time
    /// alone; -1: the runner's own count, 200).
    int m_nEngineHelperTries = -1;
    /// "helpersoon": at "helpertries" the helpers wait while the first pass has at most a
    /// "helpersoon"-th of the units it placed left to place and none given up (at that rate it
    /// ends within that part of the time it has run); they are due again at twice the tries or
    /// at "helperstart"'s time. 10 by default; 0: never wait.
    int m_nEngineHelperSoon = 10;
    /// "helperbuild": the tries of a batch's first pass ("helpertries") bring the helpers of the
    /// passes side by side only once the pass has run this percentage of the time the model took
    /// to build and "helperforkus" more (at most "helperstart"'s time); 100 by default; 0: at the
    /// tries alone.
    int m_nEngineHelperBuild = 100;
    /// "helperforkus": microseconds added to "helperbuild"'s share of the build: the part of a
    /// fork's cost that does not grow with the model (3000 by default).
    int m_nEngineHelperForkUs = 3000;
    /// "helpermibus": microseconds per MiB of the process's anonymous resident memory when the
    /// first pass starts: that share of a fork's price counts where it is larger than
    /// "helperbuild"'s share of the build (20000 by default; 0: none); where it is longer than
    /// the grace of an unset "helperstart" the grace grows to it (at most 300 ms). The price
    /// (with "helperforkus", at most the grace) is also how long a run whose first pass failed
    /// waits before that failure brings the helpers.
    int m_nEngineHelperMibUs = 20000;
    /// "helperunittries": in a batch's first pass that does not widen its budgets (a larger pass,
    /// CBatchPassRunner::HelperPassesWiden), the helpers of the passes side by side are due only
    /// once the pass has made this many tries per unit it searches (or it fails), not at
    /// "helpertries" or "helperstart"'s time; 0 (the default): as in any pass.
    int m_nEngineHelperUnitTries = 0;
    /// "helperlargeheap": with "helperunittries" 0, a larger first pass whose process holds at
    /// least this many MiB of heap in use (document, model and pass) waits for
    /// "helperlargeunittries" tries per unit before its helpers are due, as "helperunittries"
    /// would; 29 by default; 0: never.
    int m_nEngineHelperLargeHeap = 29;
    /// "helperlargeunittries": the tries per unit such a pass waits for (40 by default).
    int m_nEngineHelperLargeUnitTries = 40;
    /// "portfolio": 1 lets each helper of the passes side by side run its passes with search
    /// settings of its own (CBatchPassRunner's table; the caller keeps the run's) where the run's
    /// passes do not widen their budgets, and the run's own where they do; 3: the table for
    /// every run; 2: a table by the kind of pass (one for passes that widen, one for larger
    /// ones); 0: every helper runs the run's settings.
    int m_nEnginePortfolio = 1;
    /// "helpercap": tries after which the helper of the passes side by side that cuts its long
    /// passes (CBatchPassRunner::HelperFirstPassTries) cuts its first pass and starts its next,
    /// each later pass of the helper allowed twice the one before (0: no cut).
    int m_nEngineHelperCap = 200000;
    /// "helperpages": 1 lets each helper of the passes side by side copy the 2 MiB blocks it
    /// shares with the caller into huge pages of its own while the caller waits (at most 150 ms)
    /// before it writes anything, so that neither side's huge pages are split into small ones
    /// (CBatchPassRunner::TakeOwnPagesAfterFork); 0: the helpers and the caller copy their
    /// pages page by page while the caller's pass goes on.
    int m_nEngineHelperPages = 0;
    /// "helperidle": 1 (the default) runs each helper of the passes side by side at the idle
    /// scheduling class (SCHED_IDLE) in the caller's session, so that it takes only processor
    /// time nothing else wants; 0: each helper at the caller's priority in a scheduler session
    /// of its own (where the class cannot be set, the helper runs so too).
    int m_nEngineHelperIdle = 1;
    int dumpfail = 0;
    std::uint8_t optimize = 1;
    std::uint8_t autogenerzlav = 0;
    int genericparam1 = 0;
    int rndseed = 0;
    std::uint8_t hsmode = 1;
    int m_nEngine_stop_pp = -1;
    int m_nengine_stop_zl = -1;
    int m_nengine_stop_time = -1;
    int m_nengine_stop_time_dokonci = -1;
    int m_nEngine_batchmode = 0;
    int m_nEngine_batchmode_maxStagnacia = -1;
    std::array<float, 6> m_fMr{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};  ///< "mr:0" .. "mr:5"
    int m_nengine_spinlockmode = 1;
    std::uint8_t timers = 0;
    int lessonstrictmaxovercapacity = -1;
    int lessonstrictmaxundercapacity = -1;
    // "jit", "m_nengine_jitcompilecount", "m_nengine_jitcompilecountlisteners" and
    // "m_nengine_simple_puxvrh" are kept in the network's base (m_nJit and the others).
};

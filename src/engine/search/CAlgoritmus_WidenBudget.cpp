// CAlgoritmus: how much a widened pass widens its larger budget ("wident2"). A pass that has made
// "widenafter" kick-out steps is a hard one; from there it is a walk of steps, each after a
// larger-budget placement that failed, until one of them leaves a timetable the rest of the order
// completes.
#include "engine/model/CAlgoritmus.h"

namespace {

/// The widened larger budget, per cent of the run's: by default, and where the rule fires.
constexpr int kWidenT2PercentDefault = 200;
constexpr int kWidenT2PercentByRule = 600;

}  // namespace

int CAlgoritmus::WidenT2Percent() {
    if (m_nengine_wident2 >= 0) return m_nengine_wident2;
    // Where the groups taught apart order the cards (the Greek Pireus school: a class block ties
    // each year's groups into one shape, every teacher has a daily minimum) a widened pass's walk
    // leans on its late successes: with twice "t2" a tenth of the larger-budget placements that
    // succeed need 700-1150 tries, and a walk that lost them (a cap at 450-600 tries) needed 3.9
    // times the kick-out steps to a complete pass. Six times "t2" instead of twice made each step
    // 2.4 times dearer in tries and a complete pass come after a quarter of the steps: 3.3 M tries
    // to a complete pass against 5.6 M, every run of seeds 1-16 complete against 14 (four times:
    // 4.0 M; bench RESULTS.md, branch s33-pireus). Greece Gymnasio, which widens too, keeps twice
    // "t2": three times cost it 1.12 times the tries (seeds 1-30).
    if (m_nengine_hardfirst < 0 && HardFirstWeight() > 0) return kWidenT2PercentByRule;
    return kWidenT2PercentDefault;
}

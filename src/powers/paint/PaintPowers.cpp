/*
 * Pairs eight paint power types with the classes registered for them. A new paint power needs its
 * header included above and its own line in Register, with a PowerType value that no other line
 * uses. The calls pass nothing to one another, and each names its type and class in full.
 */
#include "powers/paint/PaintPowers.h"

#include "powers/core/PowerConfig.h"
#include "powers/paint/bowling/PaintBowlingPower.h"
#include "powers/paint/circle/PaintCirclePower.h"
#include "powers/paint/cone/PaintConePower.h"
#include "powers/paint/expanding/ExpandingPaintPower.h"
#include "powers/paint/hose/PaintHosePower.h"
#include "powers/paint/mines/PaintMinesPower.h"
#include "powers/paint/throw/PaintThrowPower.h"
#include "powers/paint/trailpulse/TrailPulsePower.h"

namespace Corvel {

void PaintPowers::Register() {
    RegisterPowerType<PaintCirclePower>(PowerType::PaintCircle);
    RegisterPowerType<PaintConePower>(PowerType::PaintCone);
    RegisterPowerType<PaintBowlingPower>(PowerType::PaintBowling);
    RegisterPowerType<PaintMinesPower>(PowerType::PaintMines);
    RegisterPowerType<TrailPulsePower>(PowerType::TrailPulse);
    RegisterPowerType<PaintHosePower>(PowerType::PaintHose);
    RegisterPowerType<ExpandingPaintPower>(PowerType::ExpandingPaint);
    RegisterPowerType<PaintThrowPower>(PowerType::PaintThrow);
}

} // namespace Corvel

/*
 * Makes the shock powers known by type and their views by template name.
 */
#include "powers/shock/ShockPowers.h"

#include "engine/assets/Assets.h"
#include "powers/core/PowerConfig.h"
#include "powers/effects/PowerPreviewEffectView.h"
#include "powers/shock/ShockFieldPower.h"
#include "powers/shock/ShockFieldView.h"
#include "powers/shock/ShockWavePower.h"
#include "powers/shock/ShockWaveView.h"

namespace Corvel {

void ShockPowers::Register() {
    RegisterPowerType<ShockWavePower>(PowerType::ShockWave);
    RegisterPowerType<ShockFieldPower>(PowerType::ShockField);
    // The names are lookup keys: the template strings in the powers' view configurations have to
    // match them exactly. The wave registered here is the plain one, not the burning one.
    Assets::RegisterTemplate("Powers/ShockWave", ShockWaveView::Build);
    Assets::RegisterTemplate("Powers/ShockField", ShockFieldView::Build);
    Assets::RegisterTemplate("Powers/AreaPreview", PowerPreviewEffectView::Build);
}

} // namespace Corvel

/*
 * Fills in the hose's default view: a cone shape and the cone effect's Build function, to be
 * called later.
 */
#include "powers/paint/hose/PaintHosePower.h"

#include "powers/paint/effects/PaintEffectView.h"

namespace Corvel {

PaintHosePowerViewConfig::PaintHosePowerViewConfig() {
    PowerPaintCreatorViewConfig.shapeType = CustomShapeType::PaintCone;
    PowerPaintCreatorViewConfig.EffectViewPrefab = PaintConeEffectView::Build;
}

} // namespace Corvel

/*
 * Fills in the power's default view: a circle shape, with the expanding paint and the preview
 * given as Build functions, so nothing is built here.
 */
#include "powers/paint/expanding/ExpandingPaintPower.h"

#include "powers/effects/PowerPreviewEffectView.h"
#include "powers/paint/effects/PaintEffectView.h"

namespace Corvel {

ExpandingPaintPowerViewConfig::ExpandingPaintPowerViewConfig() {
    PowerPaintCreatorViewConfig.shapeType = CustomShapeType::PaintCircle;
    PowerPaintCreatorViewConfig.EffectViewPrefab = ExpandingPaintEffectView::Build;
    PowerPaintCreatorViewConfig.previewEffectViewPrefab = PowerPreviewEffectView::Build;
}

} // namespace Corvel

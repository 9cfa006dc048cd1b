/*
 * Builds the overlay as a bare node filling its parent; OnServiceInitialize later loads its
 * contents under it.
 */
#include "meta/chapters/ui/ChaptersOverlayView.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<ChaptersOverlayView> ChaptersOverlayView::Build(Node& parent) {
    Draft root(parent, "ChaptersOverlay");
    auto& overlay = Place(root).Fill().Add<ChaptersOverlayView>();
    return root.Wake(overlay);
}

} // namespace Corvel

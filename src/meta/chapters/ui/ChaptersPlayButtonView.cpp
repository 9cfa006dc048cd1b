#include "meta/chapters/ui/ChaptersPlayButtonView.h"

#include "engine/scene/Node.h"

namespace Corvel {

Ref<ChaptersPlayButtonView> ChaptersPlayButtonView::Build(Node& parent) {
    return parent.CreateChild("ChaptersPlay").Add<ChaptersPlayButtonView>();
}
void ChaptersPlayButtonView::Initialize(HomeScreenView&) {}
void ChaptersPlayButtonView::OnScreenOpen() {}
Node& ChaptersPlayButtonView::FtueAnchor() const {
    return Owner();
}
void ChaptersPlayButtonView::SwapToWorld() {}
void ChaptersPlayButtonView::SwapToSeason() {}
void ChaptersPlayButtonView::OnDispose() {}

} // namespace Corvel

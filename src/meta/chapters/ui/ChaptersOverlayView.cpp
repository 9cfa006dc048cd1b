#include "meta/chapters/ui/ChaptersOverlayView.h"

#include "engine/scene/Node.h"

namespace Corvel {

Ref<ChaptersOverlayView> ChaptersOverlayView::Build(Node& parent) {
    return parent.CreateChild("ChaptersOverlay").Add<ChaptersOverlayView>();
}
void ChaptersOverlayView::OnServiceInitialize() {}
void ChaptersOverlayView::SetData(int) {}
void ChaptersOverlayView::SetLevelPanelEnabled(bool, bool) {}
void ChaptersOverlayView::RefreshLevelPanel() {}
void ChaptersOverlayView::PlayProgressTransition(int, bool) {}
Task<> ChaptersOverlayView::WaitForFirstParticleAsync(CancellationToken) {
    co_return;
}
Task<> ChaptersOverlayView::WaitForLastParticleAsync(CancellationToken) {
    co_return;
}
Task<> ChaptersOverlayView::PrepareStadiumParticles(CancellationToken) {
    co_return;
}
void ChaptersOverlayView::PlayStadiumParticles() {}
void ChaptersOverlayView::StickWithTransform(Node&, float) {}
void ChaptersOverlayView::SuspendRendering() {}
void ChaptersOverlayView::ResumeRendering() {}
Task<> ChaptersOverlayView::AnimateLevelPanelAsync() {
    co_return;
}
void ChaptersOverlayView::OnDispose() {}

} // namespace Corvel

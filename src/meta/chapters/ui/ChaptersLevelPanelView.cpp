#include "meta/chapters/ui/ChaptersLevelPanelView.h"

namespace Corvel {

Ref<ChaptersLevelPanelView> ChaptersLevelPanelView::Build(Node& parent) {
    return parent.CreateChild("ChaptersLevelPanel").Add<ChaptersLevelPanelView>();
}

Handle<RectTransform> ChaptersLevelPanelView::RewardIconTransform() const {
    return {};
}
Handle<RectTransform> ChaptersLevelPanelView::CurrencyIconTransform() const {
    return {};
}
void ChaptersLevelPanelView::SetEnabled(bool, bool) {}
void ChaptersLevelPanelView::SetValue(bool) {}
Task<> ChaptersLevelPanelView::SetValueAsync(bool) {
    co_return;
}
void ChaptersLevelPanelView::Refresh() {}
Task<> ChaptersLevelPanelView::RefreshAsync() {
    co_return;
}
void ChaptersLevelPanelView::PrepareLevel(int, int) {}
Task<> ChaptersLevelPanelView::FillLevelToAsync(int, int, CancellationToken, float) {
    co_return;
}
Task<> ChaptersLevelPanelView::CompleteLevelAsync(int, CancellationToken) {
    co_return;
}
void ChaptersLevelPanelView::StartHit() {}
void ChaptersLevelPanelView::StopHit() {}
float ChaptersLevelPanelView::DisplayedFill() const {
    return _fillValue;
}
float ChaptersLevelPanelView::FillFor(float, int) {
    return 0.f;
}
void ChaptersLevelPanelView::OnWake() {}
void ChaptersLevelPanelView::OnDispose() {}

} // namespace Corvel

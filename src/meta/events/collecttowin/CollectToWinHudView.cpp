/*
 * Passes the counter's calls on to a variant view that may still be loading. Calls that must reach
 * the view go through Run, which acts at once on a ready view and otherwise leaves the action to
 * RunWhenReady. OnReady prepares the view and links its OnShowChange to this class's own event,
 * and OnDispose undoes the link.
 */
#include "meta/events/collecttowin/CollectToWinHudView.h"

#include "engine/scene/Node.h"
#include "meta/events/collecttowin/CollectToWinModels.h"
#include "meta/events/collecttowin/view/CollectToWinVariantView.h"

namespace Corvel {

void CollectToWinHudView::OnWake() {
    SetCohorts({{.Cohort = "Default", .TemplateKey = std::string(VariantKey)}});
}

void CollectToWinHudView::SetEnabled(bool isEnabled) {
    Owner().SetActive(isEnabled);
    if (isEnabled) {
        Run([](CollectToWinVariantView& view) { view.Initialize(); });
    } else if (IsReady()) {
        // A view still loading has no animations to stop, so disabling queues nothing.
        Current()->KillAnimations();
    }
}

void CollectToWinHudView::SetEventType(const CollectToWinCollectibleModel& model) {
    // The model is captured by value, because the action may run after the caller's reference has
    // ended.
    Run([model](CollectToWinVariantView& view) { view.SetEventType(model); });
}

void CollectToWinHudView::SetValue(int value) {
    Run([value](CollectToWinVariantView& view) { view.SetValue(value); });
}

void CollectToWinHudView::PlayShowHideAnimation(int value) {
    Run([value](CollectToWinVariantView& view) { view.PlayShowHideAnimation(value); });
}

void CollectToWinHudView::Run(std::function<void(CollectToWinVariantView&)> action) {
    if (IsReady()) {
        action(*Current());
        return;
    }
    RunWhenReady(std::move(action), LifetimeToken()).Forget();
}

Task<> CollectToWinHudView::RunWhenReady(std::function<void(CollectToWinVariantView&)> action,
                                         CancellationToken token) {
    const Handle<CollectToWinVariantView> view = co_await Ensure(token);
    // Ensure can come back without a view; the action is then dropped.
    if (view) {
        action(*view);
    }
}

void CollectToWinHudView::OnReady(CollectToWinVariantView& view) {
    if (const Handle<Node> root = CurrentRoot()) {
        root->SetActive(true);
    }
    view.Initialize();
    view.OnShowChange.Subscribe(this, &CollectToWinHudView::ForwardShowChange);
}

void CollectToWinHudView::OnDispose() {
    if (IsReady()) {
        Current()->OnShowChange.Unsubscribe(this, &CollectToWinHudView::ForwardShowChange);
    }
    AssetVariantView::OnDispose();
}

} // namespace Corvel

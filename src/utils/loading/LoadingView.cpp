/*
 * Keeps a list of shows, and drives each from its view's transition in to the end of its
 * transition out. A show starts hiding through Hide or when its condition holds in OnUpdate;
 * Finish then removes it and runs its callbacks. A new show is added only when the last one is
 * already hiding, so at most the last is still up.
 */
#include "utils/loading/LoadingView.h"

#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "utils/loading/MaskedLoadingView.h"

#include <algorithm>

namespace Corvel {

namespace {

/// A failing callback must not leave the overlay up, nor the other waiters waiting.
void RunOnce(Action& callback) {
    // Taken out before it runs, so a callback that leads back here cannot run twice.
    if (const Action taken = std::exchange(callback, {})) {
        Log::Guard(taken);
    }
}

} // namespace

/// One show, from its transition in to the end of its transition out.
struct LoadingView::Showing {
    Handle<LoadingViewBase> View;
    Action InCompleted;
    Condition IsLoadingFinished;
    // Several calls of Hide can wait for the same transition out.
    std::vector<Action> OutCompleted;
    float OutDuration = 0.f;
    bool IsIn = false;
    bool IsHiding = false;
};

void LoadingView::Show(LoadingViewType type, Action transitionInCompleted, Condition loadingFinishedCondition,
                       Action transitionOutCompleted, float inDuration, float outDuration) {
    if (!_shows.empty() && !_shows.back()->IsHiding) {
        RunOnce(transitionInCompleted);
        return;
    }
    const auto show =
        std::make_shared<Showing>(ViewOf(type), std::move(transitionInCompleted), std::move(loadingFinishedCondition),
                                  std::vector{std::move(transitionOutCompleted)}, outDuration);
    // Searched before the new show is added, or the search could find that one. The pointer is
    // copied because adding may move the list's elements.
    const auto onSameView = std::ranges::find(_shows, show->View, &Showing::View);
    const ShowPtr interrupted = onSameView == _shows.end() ? nullptr : *onSameView;
    _shows.push_back(show);
    show->View->Show(WhileAlive(this, [this, show] { OnShown(show); }), inDuration);
    // The new show has taken over the view, so the old one is ended here. It is already in the
    // list, so the old callbacks find the overlay still visible.
    if (interrupted) {
        Finish(interrupted);
    }
}

void LoadingView::Show(LoadingViewType type, Action transitionInCompleted, float inDuration) {
    Show(type, std::move(transitionInCompleted), {}, {}, inDuration);
}

void LoadingView::Show(Action transitionInCompleted, Condition loadingFinishedCondition,
                       Action transitionOutCompleted) {
    Show(LoadingViewType::Default, std::move(transitionInCompleted), std::move(loadingFinishedCondition),
         std::move(transitionOutCompleted));
}

Task<> LoadingView::ShowAsync(LoadingViewType type) {
    const CompletionSource<> shown;
    // While another show is up the callback runs at once, so the task may complete before the game
    // is covered.
    Show(type, [shown] { shown.TrySetResult(); });
    return shown.GetTask();
}

Task<> LoadingView::ShowPartyModeTransition(Ref<Sprite> mask) {
    // Set before the show, which is the one that they are meant for. A view of another kind is
    // shown without them.
    if (const auto masked = ViewOf(LoadingViewType::CustomMaskedTransition).As<MaskedLoadingView>()) {
        masked->SetMask(std::move(mask), /*forOnce=*/true);
        masked->SetMaskColor(Colors::Black, /*forOnce=*/true);
    }
    return ShowAsync(LoadingViewType::CustomMaskedTransition);
}

void LoadingView::Hide(Action transitionOutCompleted, float duration) {
    if (_shows.empty()) {
        RunOnce(transitionOutCompleted);
        return;
    }
    const ShowPtr show = _shows.back();
    if (!show->IsHiding) {
        // The first call replaces the callback given with the show. Later calls, made while it
        // hides, add theirs and leave the running transition and its duration alone.
        show->OutCompleted.clear();
        BeginHide(show, duration);
    }
    show->OutCompleted.push_back(std::move(transitionOutCompleted));
}

Task<> LoadingView::HideAsync(Action transitionOutCompleted, float duration) {
    const CompletionSource<> hidden;
    Hide(
        [hidden, callback = std::move(transitionOutCompleted)]() mutable {
            // Before the task completes, so that whoever awaits it finds the callback's work done.
            RunOnce(callback);
            hidden.TrySetResult();
        },
        duration);
    return hidden.GetTask();
}

void LoadingView::SetCustomMask(Ref<Sprite> mask, bool forOnce) {
    if (const auto masked = ViewOf(LoadingViewType::MaskedTransition).As<MaskedLoadingView>()) {
        masked->SetMask(std::move(mask), forOnce);
    }
}

void LoadingView::SetCustomMaskColor(Color color, bool forOnce) {
    if (const auto masked = ViewOf(LoadingViewType::MaskedTransition).As<MaskedLoadingView>()) {
        masked->SetMaskColor(color, forOnce);
    }
}

void LoadingView::OnUpdate() {
    // The copy keeps the show alive while the condition, which is the caller's code, runs.
    const ShowPtr show = _shows.empty() ? nullptr : _shows.back();
    // Waiting for IsIn lets the transition in play out even when the condition holds from the
    // start.
    if (show && show->IsIn && !show->IsHiding && show->IsLoadingFinished && show->IsLoadingFinished()) {
        BeginHide(show, show->OutDuration);
    }
}

void LoadingView::OnShown(const ShowPtr& show) {
    show->IsIn = true;
    RunOnce(show->InCompleted);
}

void LoadingView::BeginHide(const ShowPtr& show, float duration) {
    // From here on OnUpdate leaves this show alone, and a new Show may start beside it.
    show->IsHiding = true;
    show->View->Hide(WhileAlive(this, [this, show] { Finish(show); }), duration);
}

void LoadingView::Finish(const ShowPtr& show) {
    // Removed before the callbacks run: they may start a new show, and a Hide called from one
    // cannot add to the list being walked below. If Finish comes twice for a show, the second
    // finds nothing left to run.
    std::erase(_shows, show);
    // Still pending when the hide cut the transition in short.
    RunOnce(show->InCompleted);
    std::ranges::for_each(show->OutCompleted, RunOnce);
}

} // namespace Corvel

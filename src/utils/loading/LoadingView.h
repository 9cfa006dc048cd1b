#pragma once

#include "core/services/IService.h"
#include "engine/async/Task.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Corvel {

class LoadingViewBase;
class Sprite;

enum class LoadingViewType {
    Default = 0,
    CloudTransition = 1,
    MaskedTransition = 2,
    ImageTransition = 3,
    CustomMaskedTransition = 4,
    ReconnectionOverlay = 5,
    CircularMaskedTransition = 6,
};

/// Covers the game and stops the pointer while something slow happens, with one transition at a time.
/// A duration of 0 is the view's own. Tie a callback that captures `this` to its owner with `WhileAlive`.
class LoadingView final : public Component, public IService {
public:
    using Condition = std::function<bool()>;

    static Ref<LoadingView> Build(Node& parent);

    void OnServiceInitialize() override {}

    /// It hides by itself once `loadingFinishedCondition` holds, if there is one. While another show is up, this only
    /// runs `transitionInCompleted`, at once.
    void Show(LoadingViewType type = LoadingViewType::Default, Action transitionInCompleted = {},
              Condition loadingFinishedCondition = {}, Action transitionOutCompleted = {}, float inDuration = 0.f,
              float outDuration = 0.f);
    void Show(LoadingViewType type, float inDuration) { Show(type, {}, {}, {}, inDuration); }
    void Show(LoadingViewType type, Action transitionInCompleted, float inDuration);
    void Show(Action transitionInCompleted, Condition loadingFinishedCondition = {},
              Action transitionOutCompleted = {});
    /// Completes when the game is covered.
    Task<> ShowAsync(LoadingViewType type = LoadingViewType::Default);
    Task<> ShowPartyModeTransition(Ref<Sprite> mask);

    /// The callback takes the place of the one that the show gave. With nothing shown it runs at once.
    void Hide(Action transitionOutCompleted = {}, float duration = 0.f);
    Task<> HideAsync(Action transitionOutCompleted = {}, float duration = 0.f);

    // For the masked transition: for its next show only, or from now on.
    void SetCustomMask(Ref<Sprite> mask, bool forOnce);
    void SetCustomMaskColor(Color color, bool forOnce);

    /// From a show until its transition out has ended.
    bool IsVisible() const { return !_shows.empty(); }

private:
    static constexpr std::size_t TypeCount = 7;

    struct Showing;
    using ShowPtr = std::shared_ptr<Showing>;

    Handle<LoadingViewBase>& ViewOf(LoadingViewType type) { return _loadingViews.at(static_cast<std::size_t>(type)); }
    void OnUpdate() override;
    void OnShown(const ShowPtr& show);
    void BeginHide(const ShowPtr& show, float duration);
    void Finish(const ShowPtr& show);

    std::array<Handle<LoadingViewBase>, TypeCount> _loadingViews;
    /// Oldest first. All but the last are on their way out.
    std::vector<ShowPtr> _shows;
};

} // namespace Corvel

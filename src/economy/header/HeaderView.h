#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "economy/Currency.h"
#include "economy/CurrencyHudOptions.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Corvel {

class Canvas;
class CanvasGroup;
class CurrencyParticleController;
class CurrencyView;
class Graphic;
class UIController;
class UIScreenView;
enum class FtueChange : uint8_t;

/// The strip at the top of the menus: the balances, and the home screen's profile and settings buttons.
class HeaderView final : public Component, public IService {
public:
    static constexpr float Height = 200.f;
    static constexpr float DefaultDuration = 0.2f;

    /// Under the interface's canvas.
    static Ref<HeaderView> Build(Node& parent);

    /// With the duration, and whether it fades.
    Event<float, bool> WillDisplay;
    Event<float, bool> WillHide;
    /// Its buttons do nothing while this is set.
    bool InputsBlocked = false;

    void OnServiceInitialize() override;

    // Showing and hiding
    void Show(bool showPlus = true, bool instantly = false, bool fade = false, float duration = DefaultDuration,
              bool opaqueBkg = false);
    void Hide(bool instantly = false, bool fade = false, float duration = DefaultDuration);
    /// Called off by a show, and void on the home screen.
    void HideWithDelay(float delay);
    /// Ignored when a later revision has been seen.
    void SetVisibility(int navigationRevision, bool visible);
    void CompleteShowVisuals();
    void KillVisibilityTweens() const;
    bool IsActive() const { return _isActive; }

    bool VisiblePlus() const { return _visiblePlus; }
    void ForceShowPlus() { SetPlusVisible(true); }
    void ForceHidePlus() { SetPlusVisible(false); }
    void ForceSettingsVisible(bool visible) const;
    int SortingOrder() const;
    void SetSortingOrder(int order) const;
    /// Lifts the numbers over whatever dims the header.
    void SetCurrencyTextSortingEnabled(bool enabled) const;

    // The counters
    /// Empty for a currency that has none.
    Handle<CurrencyView> CounterOf(Currency currency) const;
    Handle<Node> GetCoinTarget() const;
    /// The fast count of a reward sequence that is skipped.
    void SkipUpdateCurrencyHeader(Currency type, std::int64_t prevValue, std::int64_t value);
    void PlaySkipParticles(Currency currency, Vector3 startPos) const;
    /// The counters that were waiting for them catch up at once.
    void ClearParticles();
    static void DoPunchScale(Node& node);

    void PlusButtonClicked(Currency currency);

private:
    /// Changes are numbered, so that one whose particles arrive late cannot undo a newer one.
    struct Counter {
        Handle<CurrencyView> View;
        int LatestChange = 0;
        int ShownChange = 0;
    };

    void OnCurrencyChanged(Currency type, std::int64_t value, std::int64_t delta, const CurrencyHudOptions& options);
    void UpdateCounter(Currency type, int change, std::int64_t value, float seconds);
    void OnScreenOpened(const Handle<UIScreenView>& screen);
    void OnChangeCleared(FtueChange change);
    void OnHomeButtonClicked(void (*fire)()) const;
    bool IsOnHome() const;
    bool HasShop() const;
    void SetActive(bool isActive);
    void SetPlusVisible(bool isVisible);
    void SetCountersVisible(bool isVisible) const;
    void PutAway() const;

    CachedService<UIController> _ui;
    Handle<Canvas> _canvas;
    Handle<RectTransform> _layoutTransform;
    Handle<CanvasGroup> _layoutGroup;
    Handle<CurrencyParticleController> _particleController;
    Handle<Node> _profileButton;
    Handle<Node> _settingsButton;
    std::vector<Handle<Graphic>> _backgrounds;
    std::map<Currency, Counter> _counters;
    Tween _transition;
    Tween _pendingHide;
    int _lastRevision = 0;
    bool _isActive = false;
    bool _visiblePlus = false;
};

} // namespace Corvel

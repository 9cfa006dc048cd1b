#pragma once

#include "characters/health/ICharacterHealthListener.h"

#include <vector>

namespace Corvel {

class CharacterHealthbarView;
class IPlayer;

/// The health of one player against the sources that are wearing it down. All of them share one bar, which shows
/// while any of them affects the player; the one added last is told when it runs out. Without a source the health is
/// full again, so that it never carries over from one exposure to the next.
class CharacterHealthController final {
public:
    static constexpr float NormalizedHealth = 1.f;

    CharacterHealthController(Handle<IPlayer> owner, Handle<CharacterHealthbarView> barView);

    const Handle<IPlayer>& Owner() const { return _owner; }
    const Handle<CharacterHealthbarView>& HealthBarView() const { return _healthBarView; }
    bool HasAssignedView() const { return static_cast<bool>(_healthBarView); }
    float Health() const { return _totalNormalizedHealth; }

    void BindView(Handle<CharacterHealthbarView> barView);

    bool HasListeners() const { return !_healthbarListeners.empty(); }
    bool HasListener(const Handle<ICharacterHealthListener>& listener) const;
    /// The last that still exists, or none.
    Handle<ICharacterHealthListener> GetLastListener() const;

    /// A listener may be added twice, and then needs removing twice.
    void AddListener(const Handle<ICharacterHealthListener>& listener);
    void RemoveListener(const Handle<ICharacterHealthListener>& listener);
    /// Hides the bar, forgets every source and restores full health.
    void Reset();

    /// Only a source that affects the player can hurt it. The percentage is of a full bar.
    void TryRemoveHealth(const Handle<ICharacterHealthListener>& listener, float healthPercentage);

private:
    void ShowHealth() const;

    Handle<IPlayer> _owner;
    Handle<CharacterHealthbarView> _healthBarView;
    float _totalNormalizedHealth = NormalizedHealth;
    std::vector<Handle<ICharacterHealthListener>> _healthbarListeners;
};

} // namespace Corvel

/*
 * Counts one player's health down while sources are attached and keeps the bar in step. Adding a
 * source shows the bar, damage lowers the value and is passed to the bar first and the sources
 * next, and losing the last source or reaching zero ends in Reset, which hides the bar and makes
 * the health full. The bar may be missing throughout, and counting goes on without it.
 */
#include "characters/health/CharacterHealthController.h"

#include "characters/health/CharacterHealthbarView.h"
#include "gameplay/match/player/IPlayer.h"

#include <algorithm>
#include <ranges>

namespace Corvel {

CharacterHealthController::CharacterHealthController(Handle<IPlayer> owner, Handle<CharacterHealthbarView> barView)
    : _owner(std::move(owner)), _healthBarView(std::move(barView)) {}

void CharacterHealthController::BindView(Handle<CharacterHealthbarView> barView) {
    _healthBarView = std::move(barView);
    if (HasAssignedView() && HasListeners()) {
        ShowHealth();
    }
}

bool CharacterHealthController::HasListener(const Handle<ICharacterHealthListener>& listener) const {
    return listener && std::ranges::find(_healthbarListeners, listener) != _healthbarListeners.end();
}

Handle<ICharacterHealthListener> CharacterHealthController::GetLastListener() const {
    for (const auto& listener : std::views::reverse(_healthbarListeners)) {
        if (listener) {
            return listener;
        }
    }
    return nullptr;
}

void CharacterHealthController::AddListener(const Handle<ICharacterHealthListener>& listener) {
    _healthbarListeners.push_back(listener);
    if (HasAssignedView()) {
        ShowHealth();
    }
}

void CharacterHealthController::RemoveListener(const Handle<ICharacterHealthListener>& listener) {
    const auto found = std::ranges::find(_healthbarListeners, listener);
    if (found == _healthbarListeners.end()) {
        return;
    }
    _healthbarListeners.erase(found);
    // Handles of destroyed sources still count here, so the list is not empty until they too are
    // removed.
    if (_healthbarListeners.empty()) {
        Reset();
    }
}

void CharacterHealthController::Reset() {
    if (HasAssignedView()) {
        _healthBarView->Activate(false);
    }
    _healthbarListeners.clear();
    _totalNormalizedHealth = NormalizedHealth;
}

void CharacterHealthController::TryRemoveHealth(const Handle<ICharacterHealthListener>& listener,
                                                float healthPercentage) {
    if (!HasListener(listener)) {
        return;
    }
    // With 0.1 left, a loss of 25 gives 0 instead of -0.15.
    _totalNormalizedHealth = std::max(_totalNormalizedHealth - healthPercentage / 100.f, 0.f);
    if (HasAssignedView()) {
        _healthBarView->OnHealthUpdated(_totalNormalizedHealth);
    }
    // A listener may remove itself, or others, while it hears of the change.
    const auto listeners = _healthbarListeners;
    for (const auto& each : listeners) {
        if (each) {
            each->OnHealthUpdated(_owner, _totalNormalizedHealth);
        }
    }
    // Read again after the calls: if they removed the last source, Reset has already made the
    // health full, and no depletion is reported.
    if (_totalNormalizedHealth > 0.f) {
        return;
    }
    if (const Handle<ICharacterHealthListener> last = GetLastListener()) {
        last->OnHealthDepleted(_owner);
    }
    // A death during that call may already have reset everything; doing it again changes nothing.
    Reset();
}

// Callers check for the bar first, as it is used here unchecked.
void CharacterHealthController::ShowHealth() const {
    _healthBarView->Activate(true);
    _healthBarView->OnHealthUpdated(_totalNormalizedHealth);
}

} // namespace Corvel

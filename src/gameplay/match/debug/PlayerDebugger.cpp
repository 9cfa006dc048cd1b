/*
 * Loads the stored player switches at start, shows them in the debug menu and announces changes of
 * invincibility. The menu callbacks write to storage, while SetDebugInvincibility changes just the
 * flags in memory and raises the event. Other code can therefore call it without altering what the
 * next launch loads.
 */
#include "gameplay/match/debug/PlayerDebugger.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/storage/VandorStorage.h"

namespace Corvel {

namespace {

constexpr std::string_view InvinciblePersistenceKey = "Corvel.PlayerDebugger.PlayerInvincible";
constexpr std::string_view InvincibleSilentPersistenceKey = "Corvel.PlayerDebugger.PlayerInvincibleSilent";
constexpr std::string_view IgnoreOwnTrailHitPersistenceKey = "Corvel.PlayerDebugger.IgnoreAllowOwnTrailHit";
constexpr int SectionOrder = -100;

} // namespace

void PlayerDebugger::OnServiceInitialize() {
    // Loading sets the flags directly and raises no event, so code that starts later has to read
    // the getters for the initial state.
    _playerInvincible = VandorStorage::GetBool(InvinciblePersistenceKey);
    _playerInvincibleSilent = VandorStorage::GetBool(InvincibleSilentPersistenceKey);
    _ignoreAllowOwnTrailHit = VandorStorage::GetBool(IgnoreOwnTrailHitPersistenceKey);
    VandorDebugger::TryAdd(this, "Player", SectionOrder);
}

void PlayerDebugger::DrawDebuggerMenu(FieldGroup& group) {
    group.ToggleField("Invincible Player", _playerInvincible, [this](bool isOn) {
        VandorStorage::SetBool(InvinciblePersistenceKey, isOn);
        SetDebugInvincibility(isOn, _playerInvincibleSilent);
    });
    group.ToggleField("Hide Shield?", _playerInvincibleSilent, [this](bool isOn) {
        VandorStorage::SetBool(InvincibleSilentPersistenceKey, isOn);
        SetDebugInvincibility(_playerInvincible, isOn);
    });
    group.ToggleField("Force New Respawn", _forceNewRespawn);
    group.ToggleField("Ignore AllowOwnTrailHit", _ignoreAllowOwnTrailHit, [this](bool isOn) {
        VandorStorage::SetBool(IgnoreOwnTrailHitPersistenceKey, isOn);
        _ignoreAllowOwnTrailHit = isOn;
    });
}

void PlayerDebugger::SetDebugInvincibility(bool debugInvincible, bool silent) {
    // A call that changes neither flag raises nothing. Otherwise both flags are set before the
    // event, so a listener that reads the getters sees the new pair.
    if (debugInvincible == _playerInvincible && silent == _playerInvincibleSilent) {
        return;
    }
    _playerInvincible = debugInvincible;
    _playerInvincibleSilent = silent;
    OnPlayerInvincibilityChanged.Raise(debugInvincible, silent);
}

} // namespace Corvel

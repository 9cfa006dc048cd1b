/*
 * Loads saved power-up tuning, writes it into the round's prizes as overrides, and draws the menu
 * that edits it. An edit takes one path: the setter changes a member, the matching save method
 * stores the whole group and then applies it to the prize, and the menu is refreshed. The prizes
 * read their overrides at each query, so an applied value counts from the next query on. The
 * activation buttons bypass all this and call the controller directly.
 */
#include "meta/bonus/powerups/BonusGamePowerupsDebugger.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/storage/VandorStorage.h"
#include "features/FeatureManager.h"
#include "meta/bonus/BonusGameV2DataModel.h"
#include "meta/bonus/config/BonusGameV2Config.h"
#include "meta/bonus/powerups/BonusGamePowerUpsController.h"
#include "meta/bonus/prizes/BonusGamePrize.h"

namespace Corvel {

namespace {

std::string Bool(bool value) {
    return value ? "True" : "False";
}

} // namespace

BonusGamePowerupsDebugger::BonusGamePowerupsDebugger(BonusGameV2DataModel& dataModel,
                                                     BonusGamePowerUpsController& controller)
    : _dataModel(&dataModel), _controller(controller) {
    VandorDebugger::TryAdd(this, "Bonus Game Powerups", 1);
    // Each member's initial value is handed in as the fallback, so the defaults in the header are
    // the starting values of the menu. A default changed there does not replace a value already
    // stored.
    _magnetOverrideEnabled = VandorStorage::GetBool(Key("MagnetOverride"), _magnetOverrideEnabled);
    _magnetSpawnChance = VandorStorage::GetFloat(Key("MagnetSpawnChance"), _magnetSpawnChance);
    _magnetMaxCount = VandorStorage::GetInt(Key("MagnetMaxCount"), _magnetMaxCount);
    _magnetDuration = VandorStorage::GetFloat(Key("MagnetDuration"), _magnetDuration);
    _magnetRadius = VandorStorage::GetFloat(Key("MagnetRadius"), _magnetRadius);
    _multiplierOverrideEnabled = VandorStorage::GetBool(Key("MultiplierOverride"), _multiplierOverrideEnabled);
    _multiplierSpawnChance = VandorStorage::GetFloat(Key("MultiplierSpawnChance"), _multiplierSpawnChance);
    _multiplierMaxCount = VandorStorage::GetInt(Key("MultiplierMaxCount"), _multiplierMaxCount);
    _multiplierDuration = VandorStorage::GetFloat(Key("MultiplierDuration"), _multiplierDuration);
    // Both groups must be loaded before this point, because the apply methods read the members and
    // not the storage.
    ApplyMagnetOverride();
    ApplyMultiplierOverride();
}

BonusGamePowerupsDebugger::~BonusGamePowerupsDebugger() = default;

// Copies the members into the magnet's prize, or clears its overrides. It changes no stored value,
// so it can be called again whenever the prize may have been replaced.
void BonusGamePowerupsDebugger::ApplyMagnetOverride() const {
    Ref<BonusGamePowerupPrize> prize;
    // A table without a magnet is a normal case: the settings stay in the members and nothing is
    // applied.
    if (!_dataModel->TryGetPowerup(BonusGamePrizeType::Magnet, prize)) {
        return;
    }
    // Clearing is needed as well as not setting: an override left from before would go on hiding
    // the prize's own ramp. All four go together, so that no single value stays forced.
    if (!_magnetOverrideEnabled) {
        prize->SpawnChanceOverride.reset();
        prize->MaxSpawnCountOverride.reset();
        prize->DurationOverride.reset();
        prize->RadiusOverride.reset();
        return;
    }
    // An override holds for any number of games played. With 0.25 here the chance is 0.25 at game
    // 1 and at game 50, whatever the ramp says.
    prize->SpawnChanceOverride = _magnetSpawnChance;
    prize->MaxSpawnCountOverride = _magnetMaxCount;
    prize->DurationOverride = _magnetDuration;
    prize->RadiusOverride = _magnetRadius;
}

// Works as for the magnet but without a radius, which has no setting for this kind.
void BonusGamePowerupsDebugger::ApplyMultiplierOverride() const {
    Ref<BonusGamePowerupPrize> prize;
    if (!_dataModel->TryGetPowerup(BonusGamePrizeType::Multiplier, prize)) {
        return;
    }
    if (!_multiplierOverrideEnabled) {
        prize->SpawnChanceOverride.reset();
        prize->MaxSpawnCountOverride.reset();
        prize->DurationOverride.reset();
        return;
    }
    prize->SpawnChanceOverride = _multiplierSpawnChance;
    prize->MaxSpawnCountOverride = _multiplierMaxCount;
    prize->DurationOverride = _multiplierDuration;
}

// Stores the whole group even when one field changed, then applies it, so storage and prize follow
// the same members. The keys must match those read in the constructor, or a value would be lost at
// the next launch.
void BonusGamePowerupsDebugger::SaveMagnetOverride() const {
    VandorStorage::SetBool(Key("MagnetOverride"), _magnetOverrideEnabled);
    VandorStorage::SetFloat(Key("MagnetSpawnChance"), _magnetSpawnChance);
    VandorStorage::SetInt(Key("MagnetMaxCount"), _magnetMaxCount);
    VandorStorage::SetFloat(Key("MagnetDuration"), _magnetDuration);
    VandorStorage::SetFloat(Key("MagnetRadius"), _magnetRadius);
    ApplyMagnetOverride();
}

void BonusGamePowerupsDebugger::SaveMultiplierOverride() const {
    VandorStorage::SetBool(Key("MultiplierOverride"), _multiplierOverrideEnabled);
    VandorStorage::SetFloat(Key("MultiplierSpawnChance"), _multiplierSpawnChance);
    VandorStorage::SetInt(Key("MultiplierMaxCount"), _multiplierMaxCount);
    VandorStorage::SetFloat(Key("MultiplierDuration"), _multiplierDuration);
    ApplyMultiplierOverride();
}

void BonusGamePowerupsDebugger::DrawDebuggerMenu(FieldGroup& group) {
    const auto refresh = [this] { VandorDebugger::TryRefresh(this); };
    group.LabelField("Powerups Enabled", [] {
        return Bool(BonusGamePowerUpsController::IsEnabled()) +
               " (AB: " + Bool(FeatureManager::Configuration().BonusGameV2.Config().IsPowerUpEnabled) + ")";
    });
    // Evaluated when called, through the handle, so it follows the round's state after the menu is
    // drawn.
    const auto inRound = [this] { return _controller && _controller->IsBonusGameActive(); };
    group.ButtonField(
        "Activate Magnet",
        [this] {
            // Tests the handle at the press itself and does not rely on the condition passed with
            // the button.
            if (_controller) {
                _controller->DebugActivate(BonusGamePrizeType::Magnet);
            }
        },
        inRound);
    group.ButtonField(
        "Activate Multiplier",
        [this] {
            if (_controller) {
                _controller->DebugActivate(BonusGamePrizeType::Multiplier);
            }
        },
        inRound);

    // Makes a setter for whichever member it is given; the generic value lets one lambda serve the
    // toggle, the floats and the count. The member is written first because saving reads it. The
    // setter holds references into this object and must not outlive it. A chance of 0.5 entered
    // while the override is off is stored but not applied, and takes effect once the toggle is
    // switched on.
    const auto magnet = [this, refresh](auto& field) {
        return [this, refresh, &field](auto value) {
            field = value;
            SaveMagnetOverride();
            refresh();
        };
    };
    group.LabelField("Magnet");
    group.ToggleField("Override Magnet", _magnetOverrideEnabled, magnet(_magnetOverrideEnabled));
    group.FloatField("Magnet Spawn Chance", _magnetSpawnChance, magnet(_magnetSpawnChance));
    // Zero differs from -1: a cap of 0 stops the prize from spawning at all, since a spawned
    // amount of 0 is not below it.
    group.SpinnerField("Magnet Max Count (-1 = unlimited)", _magnetMaxCount, magnet(_magnetMaxCount),
                       [this] { return _magnetMaxCount; });
    group.FloatField("Magnet Duration", _magnetDuration, magnet(_magnetDuration));
    group.FloatField("Magnet Radius", _magnetRadius, magnet(_magnetRadius));

    // Separate from the magnet's factory because it must save and apply the other group.
    const auto multiplier = [this, refresh](auto& field) {
        return [this, refresh, &field](auto value) {
            field = value;
            SaveMultiplierOverride();
            refresh();
        };
    };
    group.LabelField("Multiplier");
    group.ToggleField("Override Multiplier", _multiplierOverrideEnabled, multiplier(_multiplierOverrideEnabled));
    group.FloatField("Multiplier Spawn Chance", _multiplierSpawnChance, multiplier(_multiplierSpawnChance));
    group.SpinnerField("Multiplier Max Count (-1 = unlimited)", _multiplierMaxCount, multiplier(_multiplierMaxCount),
                       [this] { return _multiplierMaxCount; });
    group.FloatField("Multiplier Duration", _multiplierDuration, multiplier(_multiplierDuration));
}

} // namespace Corvel

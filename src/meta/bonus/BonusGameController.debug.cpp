/*
 * Builds the round's debug menu and holds the helpers behind its fields. Edits land either in the
 * static duration settings or in this controller's spawn override map, and most are followed by a
 * refresh so that the menu is drawn again with the new values. The spawn fields work as one
 * editor: the chosen type decides which count the spinner reads and writes, and the mix label
 * prints the resulting map.
 */
#include "meta/bonus/BonusGameController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "engine/data/Enum.h"
#include "engine/data/Numbers.h"
#include "gameplay/match/debug/PlayerDebugger.h"
#include "gameplay/match/player/Player.h"

#include <algorithm>

namespace Corvel {

void BonusGameController::DrawDebuggerMenu(FieldGroup& group) {
    const auto refresh = [this] { VandorDebugger::TryRefresh(this); };
    group.ToggleField("Override duration", UseOverrideDuration(), [refresh](bool use) {
        SetUseOverrideDuration(use);
        refresh();
    });
    group.FloatField("Set Duration", OverriddenBonusGameDuration(), [refresh](float seconds) {
        SetOverriddenBonusGameDuration(seconds);
        refresh();
    });
    // Shows the duration a round is set to last, from the override when it is on. The time left in
    // a running round is SecondsLeft() instead.
    group.LabelField("Current Timer", [this] {
        return UseOverrideDuration() ? Numbers::ToString(OverriddenBonusGameDuration()) + " (overridden)"
                                     : Numbers::ToString(BonusGameDuration());
    });
    group.ButtonField(
        "Skip BonusGame (Fill and Die)",
        [this] {
            const auto debugger = ServiceController::TryGet<PlayerDebugger>();
            const Handle<Player> player = MainPlayer();
            if (!debugger || !player) {
                return;
            }
            // Both flags are read first so that the invincibility can be lifted for the death and
            // then put back as it was. The silent flag keeps its value throughout.
            const bool invincible = debugger->PlayerInvincible();
            const bool silent = debugger->PlayerInvincibleSilent();
            debugger->SetDebugInvincibility(false, silent);
            player->DebugFillLevelCompletely();
            player->Die({.PlayDestroyFx = true, .CountKill = true, .Reason = DeathReason::none});
            debugger->SetDebugInvincibility(invincible, silent);
        },
        [this] { return !_isBonusGameOngoing; });
    group.ButtonField("Instant Win", [this] { InstantWin(); });
    group.ToggleField("Override spawn rewards", _useOverrideSpawnRewards, [this, refresh](bool use) {
        _useOverrideSpawnRewards = use;
        refresh();
    });
    group.EnumField<BonusGamePrizeType>("Override type", false, _overrideEditType,
                                        [this, refresh](BonusGamePrizeType type) {
                                            _overrideEditType = type;
                                            refresh();
                                        });
    // Both functions read the type being edited when they run, while the starting count is taken
    // at drawing time; hence the refresh after a change of type.
    group.SpinnerField(
        "Count (0-50)", GetSpawnOverrideCount(_overrideEditType),
        [this, refresh](int count) {
            SetSpawnOverrideCount(_overrideEditType, count);
            refresh();
        },
        [this] { return GetSpawnOverrideCount(_overrideEditType); });
    group.LabelField("Spawn mix", [this] { return FormatSpawnOverride(); });
    group.ButtonField("Clear spawn overrides", [this, refresh] {
        _overrideSpawnCounts.clear();
        refresh();
    });
}

void BonusGameController::InstantWin() const {
    if (const Handle<Player> player = MainPlayer()) {
        player->DebugFillLevelCompletely();
    }
}

// Looks up without inserting, so asking about a type never adds an entry to the map.
int BonusGameController::GetSpawnOverrideCount(BonusGamePrizeType type) const {
    const auto found = _overrideSpawnCounts.find(type);
    return found == _overrideSpawnCounts.end() ? 0 : found->second;
}

void BonusGameController::SetSpawnOverrideCount(BonusGamePrizeType type, int count) {
    // A type with no override has no entry rather than a zero. For example, 70 is stored as 50,
    // while 0 and -3 both remove the entry.
    if (count < 1) {
        _overrideSpawnCounts.erase(type);
        return;
    }
    _overrideSpawnCounts[type] = std::min(count, MaxSpawnOverridePerType);
}

// Two types with counts 2 and 3 give "First=2, Second=3", in the map's key order. An override that
// is on without counts reads differently from one that is off.
std::string BonusGameController::FormatSpawnOverride() const {
    if (!_useOverrideSpawnRewards) {
        return "off (live config)";
    }
    std::string text;
    for (const auto& [type, count] : _overrideSpawnCounts) {
        if (count < 1) {
            continue;
        }
        text += (text.empty() ? "" : ", ") + Enum::Name(type) + "=" + std::to_string(count);
    }
    return text.empty() ? "empty (leftover pickups = coins)" : text;
}

} // namespace Corvel

#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"
#include "gameplay/bots/adaptive/AdaptiveDifficultyState.h"
#include "gameplay/bots/profiles/BotProfileModel.h"

#include <optional>

namespace Corvel {

/// Has the number and the skill of the bots follow the player's results, where difficulty tuning does not see to it.
class AdaptiveBotsManager final : public Object, public IService, public IDebuggable {
public:
    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// For the arena as it is now, and no more than the default controller would have.
    int GetBotsNumber() const;
    /// For a new bot of the team battle; empty in any other mode.
    BotProfile GetNextProfile(GameMode mode);
    void OnTeamBattleEnded(bool hasWon, int matchesPlayed);

private:
    /// Null for a mode that does not adapt.
    AdaptiveDifficultyState* StateOf(GameMode mode);
    void RecordResult(GameMode mode, float result, int gamesPlayed);
    void SetMapping(GameMode mode);
    void RefreshDebuggerData();
    void DrawDensityFields(FieldGroup& group, AdaptiveDifficultyState& state);

    std::optional<AdaptiveDifficultyState> _defaultMode;
    std::optional<AdaptiveDifficultyState> _teamBattleMode;
    /// As of the last one that ended.
    int _teamBattlesPlayed = 0;
};

} // namespace Corvel

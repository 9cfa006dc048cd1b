#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "core/signals/GameMode.h"
#include "economy/CurrencyAmount.h"
#include "economy/CurrencyHudOptions.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "gameplay/hud/milestones/GameplayMilestonesConfig.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"

#include <span>
#include <vector>

namespace Corvel {

class EconomyController;
class FieldGroup;
class GameplayController;
class GameplayMilestonesLevelProgressView;
class Player;

/// Decides a match's prizes, follows the player past them, and keeps those that were reached until they are claimed.
class GameplayMilestonesController final : public AsyncService, public IDebuggable {
public:
    using PrizeConfigs = std::vector<GameplayMilestonesPrizeConfig>;

    GameplayMilestonesController();

    void OnServiceInitialize() override;

    static const GameplayMilestonesConfig& Config();
    bool IsEnabled() const { return Config().IsEnabled; }
    bool IsEnabledAndReachFTA() const;

    // The current match, or the last one

    const MilestonePrizes& GetLastGamePrizes() const { return _currentPrizes; }
    bool HasBonusGameToReward() const;
    bool HasCrownMilestone() const;
    void DiscardCurrentMatchPrizes() { _currentPrizes.clear(); }

    // Claiming

    const MilestonePrizes& GetPendingPrizes() const { return _pendingPrizes; }
    /// Those that the level end shows as cards.
    MilestonePrizes GetPendingPrizesWithCurrency() const;
    /// Does nothing for a prize that is not pending, or has no amount.
    void RedeemPendingPrize(const Ref<GameplayMilestonesPrize>& prize, const CurrencyHudOptions& options,
                            const Action& onChestClosed, bool reward, float multiplier);
    /// Quietly grants all that is pending. True when that opened a chest.
    bool CheckAndShow();

    // Drawing prizes: GameplayMilestonesController.generation.cpp

    /// Appends a random set, and sorts `result` by place.
    void GeneratePrizes(MilestonePrizes& result) const;
    void PopulatePrizes(PrizeConfigs& prizes, int numberOfPrizes) const;
    static bool IsThisValueTooNearToAnotherPrize(float value, const MilestonePrizes& prizes);
    CurrencyAmount GenerateRouletePrize() const;
    /// -1, and an error in the log, when the weights allow no choice.
    static int GetRandomIndex(std::span<const int> chances);

    // The debug menu: GameplayMilestonesController.debug.cpp

    void DrawDebuggerMenu(FieldGroup& group) override;
    static bool UseDebugPrizes();
    static void SetUseDebugPrizes(bool use);

private:
    static Ref<GameplayMilestonesPrize> FinalPrize(bool isCrown);

    void OnDispose() override;
    void ParseConfiguration();
    void LoadPendingPrizes();
    void SavePendingPrizes() const;
    void OnGameStarted(GameMode mode);
    void OnGameEnded(GameMode mode);
    void ChoosePrizes();
    void UsePredefinedPrizes(const GameplayMilestonesPrizeList& list);
    Task<> FollowLocalPlayer(CancellationToken token);
    void StopFollowing();
    void PercentUpdated();
    Ref<GameplayMilestonesPrize> CreatePrize(const GameplayMilestonesPrizeConfig& entry, float place) const;
    Ref<GameplayMilestonesPrize> GenerateDebugPrize(const GameplayMilestonesPrizeConfig& entry) const;
    void SelectDebugPrize(int type);

    CachedService<EconomyController> _economy;
    CachedService<GameplayController> _gameplayController;
    MilestonePrizes _currentPrizes;
    MilestonePrizes _pendingPrizes;
    MilestonePrizes _debugPrizes;
    PrizeConfigs _prizesConfig;
    std::vector<GameplayMilestonesPrizeList> _predefindedPrizes;
    Handle<GameplayMilestonesLevelProgressView> _progressView;
    Handle<Player> _followedPlayer;
    int _currentDebugPrizeType = 0;
};

} // namespace Corvel

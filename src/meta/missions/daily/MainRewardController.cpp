/*
 * Counts claimed missions towards the current entry of a cyclic reward track and pays when the
 * entry's goal is met. LoadProgress restores the position, and GainProgress advances it and raises
 * RewardEarned. The current reward is looked up lazily and cached, so every change of index also
 * clears the cached flag.
 */
#include "meta/missions/daily/MainRewardController.h"

#include "characters/CharactersUtils.h"
#include "chests/PowersChestController.h"
#include "core/services/ServiceController.h"
#include "economy/EconomyController.h"
#include "sdk/analytics/TrackingHelper.h"

#include <algorithm>

namespace Corvel {

MainRewardController::MainRewardController(std::vector<RawMainRewardModel> models) : _models(std::move(models)) {
    if (_models.empty()) {
        // A track needs an entry; one that pays nothing keeps the claims counting.
        _models.push_back({});
    }
}

// The second addition brings negative indices into range: with 3 entries, -1 becomes 2 and 3
// becomes 0. The constructor keeps the count above zero.
int MainRewardController::Wrap(int index) const {
    const int count = static_cast<int>(_models.size());
    return ((index % count) + count) % count;
}

int MainRewardController::Goal() const {
    return _models[static_cast<size_t>(_index)].Req;
}

// Without an economy the empty amount is not cached, so a later call tries again.
CurrencyAmount MainRewardController::Reward() {
    if (_rewardResolved) {
        return _reward;
    }
    const auto economy = ServiceController::TryGet<EconomyController>();
    if (!economy) {
        return {};
    }
    _reward = FilterChest(economy->GetTap(_models[static_cast<size_t>(_index)].Tap));
    _rewardResolved = true;
    return _reward;
}

CurrencyAmount MainRewardController::FilterChest(CurrencyAmount reward) {
    if (!reward.IsChest()) {
        return reward;
    }
    const ChestType type = reward.GetChestType();
    // The classic chest and the others are checked by different rules. If the chest service is
    // absent, the chest is returned unchanged.
    const bool givable = type == ChestType::Classic ? CharactersUtils::IsCharacterChestAvailable(type)
                                                    : CharactersUtils::CanUseCharacterChestCurrency(type);
    if (givable) {
        return reward;
    }
    const auto chests = ServiceController::TryGet<PowersChestController>();
    return chests ? chests->GetChestFallbackCurrency(type) : reward;
}

void MainRewardController::LoadProgress(int index, int progress) {
    // The index must be set before the clamp, because Goal reads the entry it points to.
    _index = Wrap(index);
    _rewardResolved = false;
    _progress = std::clamp(progress, 0, Goal());
    _dirty = false;
}

void MainRewardController::GainProgress() {
    ++_progress;
    _dirty = true;
    if (_progress < Goal()) {
        return;
    }
    const int oldIndex = _index;
    TrackingHelper::TrackMissionDayCompleted(oldIndex);
    // The reward is taken before the index moves, or the next entry's would be paid. Listeners of
    // the event then already see the next entry, with progress 0.
    const CurrencyAmount reward = Reward();
    _index = Wrap(_index + 1);
    _rewardResolved = false;
    _progress = 0;
    RewardEarned.Raise(reward, _rewardPosition);
    TrackingHelper::TrackMissionDayClaimed(oldIndex);
}

void MainRewardController::IncrementIndex() {
    _index = Wrap(_index + 1);
    _rewardResolved = false;
}

} // namespace Corvel

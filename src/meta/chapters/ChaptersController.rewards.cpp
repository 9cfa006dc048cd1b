/*
 * Builds the reward of each road level from the config, answers questions about those rewards and
 * pays them out. ParseRewardsConfig fills the map that the other methods look up, so it has to run
 * before them. What has been paid is one 64-bit mask in the saved data, and MarkRewardClaimed is
 * the way to set a bit here because it also refreshes PendingReward. Currency is paid in one step,
 * while skins and chests go through an asynchronous path that waits for the player.
 */
#include "meta/chapters/ChaptersController.h"

#include "chests/ChestsController.h"
#include "core/async/VandorTask.h"
#include "economy/CurrenciesController.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "skins/SkinController.h"
#include "skins/SkinNotificationController.h"
#include "skins/model/SkinModel.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

constexpr int ClaimBits = 64;

// Wraps the index into 0 to 63, negative ones included: 64 gives bit 0, and -1 gives (-1 + 64) %
// 64 = 63. The shift is done unsigned so that bit 63 is well defined.
std::int64_t BitOf(int rewardIdx) {
    const int bit = ((rewardIdx % ClaimBits) + ClaimBits) % ClaimBits;
    return static_cast<std::int64_t>(std::uint64_t{1} << bit);
}

Ref<ChapterCharacterReward> AsCharacter(const Ref<GenericChapterReward>& reward) {
    return reward ? reward.As<ChapterCharacterReward>() : nullptr;
}

} // namespace

// Repeats the pattern along the road. With the default config, levels 0, 3, 6, 9, 12 and 15 give
// the six family skins in order, level 18 finds the family used up and gives the fallback, and
// level 19 is the last one and stays empty.
void ChaptersController::ParseRewardsConfig() {
    _rewardsPerLevel.clear();
    const ChaptersV1Config& config = Config();
    const auto& pattern = config.RewardsPattern;
    std::size_t nextSkin = 0;
    for (int level = 0; level < config.LevelsAmount; ++level) {
        // Without a pattern the road pays nothing.
        const std::string entry =
            pattern.empty() ? std::string() : pattern[static_cast<std::size_t>(level) % pattern.size()];
        Ref<GenericChapterReward> reward;
        // The last level pays nothing whatever the pattern says. It still gets an entry, so the
        // map holds one reward for every level of the road.
        if (entry.empty() || level == config.LevelsAmount - 1) {
            reward = MakeRef<ChapterEmptyReward>();
        } else if (entry == SetRewardId) {
            if (nextSkin < config.FamilySkinsOrder.size()) {
                reward = MakeRef<ChapterCharacterReward>(config.FamilySkinsOrder[nextSkin++]);
            } else {
                reward = MakeRef<ChapterEcoTapReward>(std::string_view(config.RewardFallback));
            }
        } else {
            reward = MakeRef<ChapterEcoTapReward>(std::string_view(entry));
        }
        _rewardsPerLevel[level] = std::move(reward);
    }
}

// Repairs a save in which a skin's level is marked claimed but the skin is still locked. The
// unlock is silent and leaves the worn skin alone, unlike a normal claim.
void ChaptersController::RestoreMissingRewards() {
    const auto skins = ServiceController::TryGet<SkinController>();
    if (!skins) {
        return;
    }
    for (int level = 0; level < Level(); ++level) {
        const auto found = _rewardsPerLevel.find(level);
        if (found == _rewardsPerLevel.end() || !IsRewardClaimed(level)) {
            continue;
        }
        const Ref<ChapterCharacterReward> character = AsCharacter(found->second);
        if (!character || character->CharacterId.empty()) {
            continue;
        }
        const Handle<SkinModel> skin = skins->TryGetSkinById(character->CharacterId);
        if (skin && skin->IsLocked()) {
            skins->UnlockSkinById(character->CharacterId, "chapter_restore",
                                  {.IgnoreNotification = true, .SetAsCurrent = false});
        }
    }
}

bool ChaptersController::HasRewardAtLevel(int levelIndex) const {
    const auto found = _rewardsPerLevel.find(levelIndex);
    return found != _rewardsPerLevel.end() && found->second->Type() != RewardType::Nothing;
}

// The search includes the starting level itself, treats a negative start as 0 and returns -1 when
// no paying level is left.
int ChaptersController::GetNextRewardLevelIndex(int fromLevelIndex) const {
    for (int level = std::max(0, fromLevelIndex); level < LevelCount(); ++level) {
        if (HasRewardAtLevel(level)) {
            return level;
        }
    }
    return -1;
}

Ref<GenericChapterReward> ChaptersController::TryGetReward(int levelIndex) const {
    return HasRewardAtLevel(levelIndex) ? _rewardsPerLevel.at(levelIndex) : nullptr;
}

Task<Ref<Sprite>> ChaptersController::UiIconForReward(int level, CancellationToken token) const {
    const auto found = _rewardsPerLevel.find(level);
    if (found == _rewardsPerLevel.end()) {
        return FromResult(Ref<Sprite>());
    }
    return found->second->GetUiIcon(std::move(token));
}

// The nodes alternate sides only when the level count minus 2 leaves 0 or 2 on division by 6. With
// 20 levels 18 % 6 = 0, so even nodes go left and odd ones right; with 21 levels 19 % 6 = 1 and
// every node is centred.
RoadLane ChaptersController::NodeSide(int nodeIdx) const {
    const int remainder = (LevelCount() - 2) % 6;
    if (remainder != 0 && remainder != 2) {
        return RoadLane::Center;
    }
    return nodeIdx % 2 == 0 ? RoadLane::Left : RoadLane::Right;
}

bool ChaptersController::IsRewardClaimed(int rewardIdx) const {
    return (_data.ClaimedRewards() & BitOf(rewardIdx)) != 0;
}

void ChaptersController::MarkRewardClaimed(int rewardIdx) {
    _data.SetClaimedRewards(_data.ClaimedRewards() | BitOf(rewardIdx));
    CheckIfPendingReward();
}

void ChaptersController::CheckIfPendingReward() {
    PendingReward = PendingRewardsCount() > 0;
}

// Counts from the first unclaimed level up to the current one, including claimed levels in
// between. At level 5 with 0, 1 and 3 claimed, the first gap is level 2 and the result is 3. The
// level-up screen relies on this to find the level it starts from.
int ChaptersController::PendingRewardsCount() const {
    const int reachable = std::min(Level(), static_cast<int>(_rewardsPerLevel.size()));
    for (int level = 0; level < reachable; ++level) {
        if (!IsRewardClaimed(level)) {
            return Level() - level;
        }
    }
    return 0;
}

void ChaptersController::ClaimCurrencyReward(int rewardIdx, const Ref<GenericChapterReward>& reward,
                                             Vector3 sourcePosition) {
    const Ref<ChapterEcoTapReward> tap = reward ? reward.As<ChapterEcoTapReward>() : nullptr;
    // Chests and skins are turned away here without being marked, since they belong to
    // ClaimInteractiveRewardAsync.
    if (!tap || tap->RequiresUserInput()) {
        return;
    }
    CurrenciesController::AddCurrency(tap->Tap, Placement::chapter_level_up,
                                      {.PlacementId = fmt::format("level_{}", rewardIdx),
                                       .HudOptions = CurrencyHudOptions::BurstParticles(sourcePosition)});
    MarkRewardClaimed(rewardIdx);
}

Task<> ChaptersController::ClaimInteractiveRewardAsync(int rewardIdx, Ref<GenericChapterReward> reward,
                                                       CancellationToken token, Handle<RectTransform> origin) {
    if (!reward || !reward->RequiresUserInput()) {
        co_return;
    }
    if (AsCharacter(reward)) {
        co_await ClaimSkinRewardAsync(reward, token);
        // Marked only after the reveal has finished. If the wait is cancelled, the level stays
        // pending, and the next attempt finds the skin unlocked, skips the reveal and marks it.
        MarkRewardClaimed(rewardIdx);
        co_return;
    }
    const Ref<ChapterEcoTapReward> tap = reward.As<ChapterEcoTapReward>();
    if (tap && tap->Tap.IsChest()) {
        // Recorded first: a chest that is closed half-way is not offered again.
        MarkRewardClaimed(rewardIdx);
        co_await ServiceController::Get<ChestsController>()->OpenAsync(tap->Tap, "chapter", token, nullptr, origin);
    }
}

Task<> ChaptersController::ClaimSkinRewardAsync(Ref<GenericChapterReward> reward, CancellationToken token) {
    const Ref<ChapterCharacterReward> character = AsCharacter(reward);
    if (!character || character->CharacterId.empty()) {
        co_return;
    }
    const auto skins = ServiceController::Get<SkinController>();
    const Handle<SkinModel> existing = skins->TryGetSkinById(character->CharacterId);
    // An unknown or already unlocked skin ends the claim quietly; the caller still marks the
    // level, so it does not stay pending.
    if (!existing || !existing->IsLocked()) {
        co_return;
    }
    const Handle<SkinModel> skin =
        skins->UnlockSkinById(character->CharacterId, "chapter", {.IgnoreNotification = true, .SetAsCurrent = true});
    if (!skin) {
        co_return;
    }
    // Shared by the close callback and the wait, so the flag outlives this coroutine if the wait
    // is cancelled while the reveal is still open.
    auto done = std::make_shared<bool>(false);
    ServiceController::Get<ChestsController>()->Open(ChestType::Classic, "chapter", SkinNotificationModel(skin),
                                                     [done] { *done = true; });
    co_await VandorTask::WaitUntil([done] { return *done; }, token);
}

// Goes from the far end of the road down to the current level, so the furthest skin comes first.
// The current level counts as unreached because it is not completed yet, and indices past the road
// are simply not found.
void ChaptersController::AppendUnreachedSkinsIds(std::vector<std::string>& skinsIds) const {
    for (int level = LevelCount() + 1; level >= std::max(0, Level()); --level) {
        const auto found = _rewardsPerLevel.find(level);
        if (found == _rewardsPerLevel.end()) {
            continue;
        }
        if (const Ref<ChapterCharacterReward> character = AsCharacter(found->second)) {
            skinsIds.push_back(character->CharacterId);
        }
    }
}

void ChaptersController::AppendReachedSkins(std::vector<Handle<SkinModel>>& skins) const {
    const auto controller = ServiceController::Get<SkinController>();
    // The level can go past the road once the stadium is reached, so the count is capped at the
    // road's length.
    const int reached = std::min(LevelCount(), Level());
    for (int level = 0; level < reached; ++level) {
        const auto found = _rewardsPerLevel.find(level);
        if (found == _rewardsPerLevel.end()) {
            continue;
        }
        if (const Ref<ChapterCharacterReward> character = AsCharacter(found->second)) {
            if (const Handle<SkinModel> skin = controller->TryGetSkinById(character->CharacterId)) {
                skins.push_back(skin);
            }
        }
    }
}

// Follows the family order of the config instead of the road, so it also includes skins that the
// pattern never gets to.
void ChaptersController::AppendAllSkins(std::vector<Handle<SkinModel>>& skins) const {
    const auto controller = ServiceController::Get<SkinController>();
    for (const std::string& id : Config().FamilySkinsOrder) {
        if (const Handle<SkinModel> skin = controller->TryGetSkinById(id)) {
            skins.push_back(skin);
        }
    }
}

} // namespace Corvel

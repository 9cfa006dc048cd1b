/*
 * Turns the rank list and the XP configuration into a flat run of steps with running XP totals,
 * and answers lookups on it. The asset supplies only the ranks and the number of steps per rank,
 * so lookups of steps find nothing until Initialize has run. Lookups return pointers into Ranks
 * and Steps, and Initialize makes those to steps invalid. Completion lives in VandorStorage under
 * the step's index, apart from the step objects.
 */
#include "meta/missions/xproad/XPRoadModel.h"

#include "core/storage/VandorStorage.h"
#include "engine/assets/Assets.h"
#include "engine/data/FormatText.h"
#include "engine/data/JsonMapping.h"
#include "engine/math/Scalar.h"

#include <array>
#include <cmath>

namespace Corvel {

std::string XPRoadStepModel::CompletedKey(int index) {
    return FormatText("XPRoadStepData_{0}.IsCompleted", index);
}

bool XPRoadStepModel::IsCompleted() const {
    // A step that was never saved reads as 0, thus not completed.
    return VandorStorage::GetInt(CompletedKey(Index), 0) == 1;
}

void XPRoadStepModel::SetIsCompleted(bool isCompleted) const {
    VandorStorage::SetInt(CompletedKey(Index), isCompleted ? 1 : 0);
}

void XPRoadModel::RegisterAsset() {
    Assets::Register(AssetKey, [] {
        auto model = MakeRef<XPRoadModel>();
        JsonMapping::ReadAsset("config/xproad/road.json", JsonMapping::Bind(*model));
        return Ref<Object>(model);
    });
}

void XPRoadModel::Initialize(const XPRoadConfig& config) {
    _config = config;
    const std::array<std::string, 3> rewards{config.Rankup01Tap, config.Rankup02Tap, config.Rankup03Tap};
    const int perRank = StepsPerRank;
    const int count = static_cast<int>(Ranks.size()) * perRank;
    Steps.clear();
    Steps.reserve(static_cast<std::size_t>(std::max(count, 1)));
    // Step 0 exists even without ranks; it costs no XP and has no reward.
    Steps.push_back({.Index = 0, .RankId = FirstRankId});
    Steps.front().SetIsCompleted(true);
    std::size_t rank = 0;
    int total = 0;
    // Starts at 1 so that, with three steps per rank, steps 1 and 2 get the second and third
    // rewards and step 3, the first of the next rank, gets the first.
    std::size_t reward = 1;
    for (int i = 1; i < count; ++i) {
        // With three steps per rank, steps 3 and 6 open ranks 1 and 2. A StepsPerRank of 0 makes
        // count 0, so the loop and this division are not reached.
        if (i % perRank == 0) {
            ++rank;
        }
        const int required = GetXpRequiredForStep(config, i);
        total += required;
        Steps.push_back({.Index = i,
                         .RankId = Ranks[rank].RankId,
                         .XpRequired = required,
                         .TotalXpRequired = total,
                         .RewardId = rewards[reward]});
        reward = (reward + 1) % rewards.size();
    }
}

const XPRoadRankModel* XPRoadModel::GetRankModel(std::string_view rankId) const {
    for (const XPRoadRankModel& rank : Ranks) {
        if (rank.RankId == rankId) {
            return &rank;
        }
    }
    return nullptr;
}

const XPRoadStepModel* XPRoadModel::GetStepModel(int index) const {
    for (const XPRoadStepModel& step : Steps) {
        if (step.Index == index) {
            return &step;
        }
    }
    return nullptr;
}

// The steps come out in road order, so front() has the rank's lowest threshold; an unknown id
// gives an empty list.
std::vector<const XPRoadStepModel*> XPRoadModel::GetStepsForRank(std::string_view rankId) const {
    std::vector<const XPRoadStepModel*> steps;
    for (const XPRoadStepModel& step : Steps) {
        if (step.RankId == rankId) {
            steps.push_back(&step);
        }
    }
    return steps;
}

int XPRoadModel::GetXpRequiredForStep(const XPRoadConfig& config, int index) {
    // In single precision, as the thresholds that players already hold were computed.
    const float value = config.XPRequirementBase * std::pow(config.XPRequirementMultiplier, static_cast<float>(index));
    if (!std::isfinite(value)) {
        return 0;
    }
    // Rounds to a multiple of ten: base 100, multiplier 1.5 and index 3 give 337.5, then 337,
    // 33.7, 34 and finally 340.
    const int truncated = Math::TruncateToInt(value);
    const float tenths = static_cast<float>(truncated) / 10.f;
    return Math::RoundToInt(tenths) * 10;
}

int XPRoadModel::GetMaxTotalXpRequired() const {
    if (Steps.empty()) {
        return 0;
    }
    const XPRoadStepModel& last = Steps.back();
    // Adds the price of one step beyond the road, which is why Initialize keeps the configuration:
    // a last total of 5000 and a next price of 900 give 5900.
    return last.TotalXpRequired + GetXpRequiredForStep(_config, last.Index + 1);
}

} // namespace Corvel

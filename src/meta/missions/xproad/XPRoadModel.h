#pragma once

#include "engine/data/Fields.h"
#include "engine/math/Color.h"
#include "engine/object/Object.h"
#include "meta/missions/config/XPRoadConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

/// A rank of the XP road: a named badge, whose steps are its star levels.
struct XPRoadRankModel {
    /// The term of its name is "XPRankName" followed by this.
    std::string RankName;
    std::string RankId;
    /// Sprite names.
    std::string Icon;
    std::string StarIcon;
    Color MainColor = Colors::White;
    Color DarkColor = Colors::White;
    Color AltDarkColor = Colors::White;
    Color LightColor = Colors::White;
    Color InlineColor = Colors::White;
    /// Optional sprite names.
    std::string OverrideBackground;
    std::string ReskinnedBackground;

    CORVEL_FIELDS(RankName, RankId, Icon, StarIcon, MainColor, DarkColor, AltDarkColor, LightColor, InlineColor,
                  OverrideBackground, ReskinnedBackground)
};

/// One step of the road, made from the configuration.
struct XPRoadStepModel {
    int Index = 0;
    std::string RankId;
    /// From the step before.
    int XpRequired = 0;
    /// The balance at which the step is reached.
    int TotalXpRequired = 0;
    std::string RewardId;

    bool HasReward() const { return !RewardId.empty(); }
    bool IsRankStep() const { return !RankId.empty(); }
    /// Kept in the save, so that it survives the step list, which is made again at every load.
    bool IsCompleted() const;
    void SetIsCompleted(bool isCompleted) const;

    static std::string CompletedKey(int index);
};

/// The road's ranks, from its asset, and the steps that `Initialize` makes from them.
class XPRoadModel final : public Object {
public:
    static constexpr const char* AssetKey = "XPRoad/Model";
    static constexpr const char* FirstRankId = "rank_0";

    int StepsPerRank = 3;
    std::vector<XPRoadRankModel> Ranks;
    std::vector<XPRoadStepModel> Steps;

    CORVEL_FIELDS(StepsPerRank, Ranks)

    /// Puts the shipped road into the asset catalogue, under `AssetKey`.
    static void RegisterAsset();

    /// Makes the steps anew, and marks step 0 completed.
    void Initialize(const XPRoadConfig& config);

    const XPRoadRankModel* GetRankModel(std::string_view rankId) const;
    const XPRoadStepModel* GetStepModel(int index) const;
    std::vector<const XPRoadStepModel*> GetStepsForRank(std::string_view rankId) const;
    static int GetXpRequiredForStep(const XPRoadConfig& config, int index);
    /// The XP at which the last step's progress is full; 0 without steps.
    int GetMaxTotalXpRequired() const;

private:
    XPRoadConfig _config;
};

} // namespace Corvel

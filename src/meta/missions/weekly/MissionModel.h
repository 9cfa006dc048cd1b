#pragma once

#include "engine/data/DateTime.h"
#include "engine/object/Object.h"
#include "meta/missions/MissionProgressController.h"
#include "meta/missions/daily/V2Mission.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class Json;

/// A rule that must hold for a weekly mission to be offered.
class AbstractMissionRequirementModel : public Object {
public:
    virtual bool IsRequirementMet(int objectiveTarget) const = 0;
};

/// Enough active countries are left unconquered for the target to be reachable.
class CountriesMissionRequirementModel final : public AbstractMissionRequirementModel {
public:
    bool IsRequirementMet(int objectiveTarget) const override;
};

/// The player has a best score to beat, but not one so high that beating it is hopeless.
class HighscoreMissionRequirementModel final : public AbstractMissionRequirementModel {
public:
    static constexpr float MinimumBestScore = 5.f;
    static constexpr float MaximumBestScore = 100.f;

    bool IsRequirementMet(int objectiveTarget) const override;
    static bool IsBestScoreInRange(float bestScore) {
        return bestScore > MinimumBestScore && bestScore < MaximumBestScore;
    }
};

/// A feature that the mission needs has appeared.
class MissionFtaRequirementModel final : public AbstractMissionRequirementModel {
public:
    enum class Feature { Towers = 0, Powerups = 1, SkinShop = 3, CharacterPowers = 4 };

    explicit MissionFtaRequirementModel(Feature feature) : _feature(feature) {}
    bool IsRequirementMet(int objectiveTarget) const override;

private:
    Feature _feature;
};

/// Enough shop skins are still locked.
class SkinsMissionRequirementModel final : public AbstractMissionRequirementModel {
public:
    SkinsMissionRequirementModel(bool useCategory, int category) : _useCategory(useCategory), _category(category) {}
    bool IsRequirementMet(int objectiveTarget) const override;

private:
    bool _useCategory = false;
    int _category = 0;
};

/// One kind of weekly mission: what it counts, within which scope, how it reads and when it may be offered.
class MissionModel final : public Object {
public:
    std::string Id;
    std::string DescriptionKey;
    MissionIconId Icon = MissionIconId::Play;
    /// Progress arrives in fractions and is kept in ten-thousandths.
    bool RepresentsFloat = false;
    MissionMetrics Metric = MissionMetrics::Plays;
    MissionScopes Scope = MissionScopes::Default;
    bool ShowBufferedProgress = false;
    std::vector<Ref<AbstractMissionRequirementModel>> Requirements;

    std::string DescriptionParameterKey() const;
    bool AreRequirementsMet(int objectiveTarget) const;
};

/// The catalogue of mission kinds, by id.
class MissionAssetReferenceModel final : public Object {
public:
    static constexpr const char* AssetKey = "WeeklyMissions/Catalogue";

    /// Puts the shipped catalogue into the asset catalogue, under `AssetKey`.
    static void RegisterAsset();
    /// Throws `JsonError` on a malformed definition.
    static Ref<MissionAssetReferenceModel> FromJson(const Json& json);

    void Add(Ref<MissionModel> mission);
    /// Null for an unknown id.
    Ref<MissionModel> GetAssetFromId(std::string_view id) const;
    const std::vector<Ref<MissionModel>>& Missions() const { return _missions; }

private:
    std::vector<Ref<MissionModel>> _missions;
};

namespace MissionsHelper {

constexpr int Precision = 10000;

/// Monday 0 ... Sunday 6.
int DayOfWeekToIndex(DayOfWeek day);
/// Anything out of range is Monday.
DayOfWeek IndexToDayOfWeek(int index);
/// To the nearest multiple, halves to the even multiple. A step below 1 leaves the value alone.
int RoundToNearest(int value, int nearest);
/// From ten-thousandths to whole units, halves to even.
int ConvertFromFloat(int value);

} // namespace MissionsHelper

} // namespace Corvel

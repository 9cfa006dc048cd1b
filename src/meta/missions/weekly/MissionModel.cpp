/*
 * Loads the catalogue of mission kinds from a shipped JSON file and decides which kinds can be
 * offered. RegisterAsset supplies a loader that goes through FromJson, where names are turned into
 * enumerators by the tables below and each requirement becomes an object of its own class.
 * AreRequirementsMet later asks those objects in turn, and they read the current state of services
 * and features on each call, so an answer can change during a session. The helpers at the end
 * convert week days and round progress and targets.
 */
#include "meta/missions/weekly/MissionModel.h"

#include "characters/CharactersManager.h"
#include "core/services/ServiceController.h"
#include "engine/assets/Assets.h"
#include "engine/data/DateTime.h"
#include "engine/data/Json.h"
#include "engine/data/JsonMapping.h"
#include "engine/data/Strings.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "features/FeatureManager.h"
#include "meta/home/statistics/StatisticsDataModel.h"
#include "meta/world/WorldCountryController.h"
#include "meta/world/WorldSimulationController.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Corvel {

namespace {

constexpr const char* CataloguePath = "config/missions/weekly-missions.json";

// Accepts two spellings of an enumerator. An integer is cast directly, so 3 reads as SkinShop for
// a feature, while text has to match a table entry exactly, including case. An unknown name throws
// with the given word for the field in its message.
template <class E>
E ParseName(const Json& json, std::span<const std::pair<const char*, E>> names, std::string_view what) {
    if (json.IsInteger()) {
        return static_cast<E>(json.AsInt());
    }
    const std::string name = json.AsString();
    for (const auto& [text, value] : names) {
        if (name == text) {
            return value;
        }
    }
    throw JsonError(std::string("Unknown ").append(what).append(" '").append(name).append("'"));
}

// A new metric needs its row here before the catalogue can name it. The size in the type has to
// grow with the rows: too small does not compile, and too large leaves a null name at the end that
// ParseName would compare with.
constexpr std::array<std::pair<const char*, MissionMetrics>, 21> MetricNames{{
    {"PaintCollect", MissionMetrics::PaintCollect},
    {"PaintSteal", MissionMetrics::PaintSteal},
    {"Loops", MissionMetrics::Loops},
    {"Revives", MissionMetrics::Revives},
    {"Towers", MissionMetrics::Towers},
    {"Kills", MissionMetrics::Kills},
    {"KillKing", MissionMetrics::KillKing},
    {"BecomeKing", MissionMetrics::BecomeKing},
    {"OutsidePlayerZone", MissionMetrics::OutsidePlayerZone},
    {"InsideOpponentZone", MissionMetrics::InsideOpponentZone},
    {"Plays", MissionMetrics::Plays},
    {"Highscore", MissionMetrics::Highscore},
    {"Powerups", MissionMetrics::Powerups},
    {"CountryCompletes", MissionMetrics::CountryCompletes},
    {"Skins", MissionMetrics::Skins},
    {"CommonSkins", MissionMetrics::CommonSkins},
    {"RareSkins", MissionMetrics::RareSkins},
    {"EpicSkins", MissionMetrics::EpicSkins},
    {"SpecialSkins", MissionMetrics::SpecialSkins},
    {"ConsecutiveDays", MissionMetrics::ConsecutiveDays},
    {"ChestOpens", MissionMetrics::ChestOpens},
}};

constexpr std::array<std::pair<const char*, MissionScopes>, 5> ScopeNames{{
    {"Default", MissionScopes::Default},
    {"Game", MissionScopes::Game},
    {"Loop", MissionScopes::Loop},
    {"Days", MissionScopes::Days},
    {"OpponentZone", MissionScopes::OpponentZone},
}};

constexpr std::array<std::pair<const char*, MissionIconId>, 12> IconNames{{
    {"Skull", MissionIconId::Skull},
    {"Flag", MissionIconId::Flag},
    {"Play", MissionIconId::Play},
    {"Chest", MissionIconId::Chest},
    {"Crown", MissionIconId::Crown},
    {"Orb", MissionIconId::Orb},
    {"Paint", MissionIconId::Paint},
    {"PaintTimed", MissionIconId::PaintTimed},
    {"BonusGame", MissionIconId::BonusGame},
    {"Characters", MissionIconId::Characters},
    {"Revive", MissionIconId::Revive},
    {"Power", MissionIconId::Power},
}};

constexpr std::array<std::pair<const char*, MissionFtaRequirementModel::Feature>, 4> FeatureNames{{
    {"Towers", MissionFtaRequirementModel::Feature::Towers},
    {"Powerups", MissionFtaRequirementModel::Feature::Powerups},
    {"SkinShop", MissionFtaRequirementModel::Feature::SkinShop},
    {"CharacterPowers", MissionFtaRequirementModel::Feature::CharacterPowers},
}};

constexpr std::array<std::pair<const char*, SkinShopCategories>, 4> CategoryNames{{
    {"Common", SkinShopCategories::Common},
    {"Rare", SkinShopCategories::Rare},
    {"Epic", SkinShopCategories::Epic},
    {"Special", SkinShopCategories::Special},
}};

// Picks the class from the Kind text. An unknown kind throws instead of being ignored, because a
// dropped rule would let the mission be offered without its condition.
Ref<AbstractMissionRequirementModel> ReadRequirement(const Json& json) {
    const std::string kind = json["Kind"].AsString();
    if (kind == "Countries") {
        return MakeRef<CountriesMissionRequirementModel>();
    }
    if (kind == "Highscore") {
        return MakeRef<HighscoreMissionRequirementModel>();
    }
    if (kind == "Feature") {
        return MakeRef<MissionFtaRequirementModel>(
            ParseName<MissionFtaRequirementModel::Feature>(json["Feature"], FeatureNames, "feature"));
    }
    if (kind == "Skins") {
        // The presence of the key decides whether the count is limited to one category. Common
        // only fills the argument when the key is absent, and it is then not read.
        const bool useCategory = json.Contains("Category");
        const SkinShopCategories category =
            useCategory ? ParseName<SkinShopCategories>(json["Category"], CategoryNames, "category")
                        : SkinShopCategories::Common;
        return MakeRef<SkinsMissionRequirementModel>(useCategory, static_cast<int>(category));
    }
    throw JsonError("Unknown mission requirement '" + kind + "'");
}

} // namespace

bool CountriesMissionRequirementModel::IsRequirementMet(int objectiveTarget) const {
    const auto countries = ServiceController::TryGet<WorldCountryController>();
    const auto simulation = ServiceController::TryGet<WorldSimulationController>();
    if (!countries || !simulation) {
        return false;
    }
    // With 50 active countries and 42 owned, 8 remain, so a target of 8 is accepted and a target
    // of 9 is not.
    const int remaining = static_cast<int>(countries->AllActiveCountries().size()) - simulation->OwnedCountryCount();
    return remaining >= objectiveTarget;
}

bool HighscoreMissionRequirementModel::IsRequirementMet(int) const {
    StatisticsDataModel statistics;
    // The target plays no part here. Both limits are exclusive, so a best score of exactly 5 or
    // exactly 100 does not qualify.
    return IsBestScoreInRange(statistics.BestScore());
}

bool MissionFtaRequirementModel::IsRequirementMet(int) const {
    switch (_feature) {
    case Feature::Towers:
        // This rule is not met under any configuration, so a mission kind that carries it is not
        // offered.
        return false;
    case Feature::Powerups:
        return FeatureManager::Configuration().PowerUps.IsEnabled();
    case Feature::SkinShop:
        return FeatureManager::Configuration().SkinShop.IsEnabled();
    case Feature::CharacterPowers: {
        const auto characters = ServiceController::TryGet<CharactersManager>();
        return characters && characters->CanShowPowers();
    }
    }
    // A value without an enumerator, such as 2, counts as met.
    return true;
}

bool SkinsMissionRequirementModel::IsRequirementMet(int objectiveTarget) const {
    const auto skins = ServiceController::TryGet<SkinController>();
    if (!skins) {
        return false;
    }
    const SkinList shop = _useCategory ? skins->GetShopSkinsByCategory(static_cast<SkinShopCategories>(_category))
                                       : skins->GetAllShopSkins();
    // Unlocked skins, null handles and skins of the Special category are left out of the count.
    // With 3 skins counted, a target of 3 is still met.
    const auto locked = std::ranges::count_if(shop, [](const Handle<SkinModel>& skin) {
        return skin && skin->IsLocked() && skin->Category() != SkinShopCategories::Special;
    });
    return locked >= objectiveTarget;
}

std::string MissionModel::DescriptionParameterKey() const {
    // The suffix is added after the upper-casing, so a key such as "collect_paint" gives
    // "COLLECT_PAINT_PARAMETER".
    return Strings::ToUpper(DescriptionKey) + "_PARAMETER";
}

bool MissionModel::AreRequirementsMet(int objectiveTarget) const {
    // All rules have to hold, and the check stops at the first that fails. A mission without
    // requirements passes, and a null entry counts as met.
    return std::ranges::all_of(Requirements, [objectiveTarget](const Ref<AbstractMissionRequirementModel>& rule) {
        return !rule || rule->IsRequirementMet(objectiveTarget);
    });
}

void MissionAssetReferenceModel::RegisterAsset() {
    Assets::Register(AssetKey, [] {
        try {
            return Ref<Object>(FromJson(JsonMapping::ParseAsset(CataloguePath)));
        } catch (const ShippedJsonError&) {
            throw;
        } catch (const JsonError& error) {
            // A plain JsonError from parsing or from FromJson is raised again as a shipped-file
            // error, with the catalogue's path ahead of the message, so that the failing file can
            // be identified. A ShippedJsonError passes through the handler above unchanged.
            throw ShippedJsonError(std::string(CataloguePath) + ": " + error.what(),
                                   "assets/" + std::string(CataloguePath));
        }
    });
}

// RepresentsFloat, Scope and ShowBufferedProgress may be left out and then take false, Default and
// false. An entry that throws ends the whole read, so the caller gets either a full catalogue or
// an error, not a partial list.
Ref<MissionAssetReferenceModel> MissionAssetReferenceModel::FromJson(const Json& json) {
    auto catalogue = MakeRef<MissionAssetReferenceModel>();
    for (const Json& item : json["Missions"].Items()) {
        auto mission = MakeRef<MissionModel>();
        mission->Id = item["Id"].AsString();
        mission->DescriptionKey = item["DescriptionKey"].AsString();
        mission->Icon = ParseName<MissionIconId>(item["Icon"], IconNames, "icon");
        mission->RepresentsFloat = item.Contains("RepresentsFloat") && item["RepresentsFloat"].AsBool();
        mission->Metric = ParseName<MissionMetrics>(item["Metric"], MetricNames, "metric");
        mission->Scope = item.Contains("Scope") ? ParseName<MissionScopes>(item["Scope"], ScopeNames, "scope")
                                                : MissionScopes::Default;
        mission->ShowBufferedProgress = item.Contains("ShowBufferedProgress") && item["ShowBufferedProgress"].AsBool();
        for (const Json& rule : item["Requirements"].Items()) {
            mission->Requirements.push_back(ReadRequirement(rule));
        }
        catalogue->Add(std::move(mission));
    }
    return catalogue;
}

void MissionAssetReferenceModel::Add(Ref<MissionModel> mission) {
    _missions.push_back(std::move(mission));
}

Ref<MissionModel> MissionAssetReferenceModel::GetAssetFromId(std::string_view id) const {
    // The search runs in the order of the file, so with duplicate ids the first entry wins.
    const auto found =
        std::ranges::find_if(_missions, [id](const Ref<MissionModel>& mission) { return mission->Id == id; });
    return found == _missions.end() ? nullptr : *found;
}

namespace MissionsHelper {

int DayOfWeekToIndex(DayOfWeek day) {
    // The week starts on Monday here, which puts Sunday at the end with 6. A value outside the
    // enumeration falls through to 0, the same as Monday.
    switch (day) {
    case DayOfWeek::Sunday:
        return 6;
    case DayOfWeek::Monday:
        return 0;
    case DayOfWeek::Tuesday:
        return 1;
    case DayOfWeek::Wednesday:
        return 2;
    case DayOfWeek::Thursday:
        return 3;
    case DayOfWeek::Friday:
        return 4;
    case DayOfWeek::Saturday:
        return 5;
    }
    return 0;
}

DayOfWeek IndexToDayOfWeek(int index) {
    constexpr std::array<DayOfWeek, 7> Days{DayOfWeek::Monday,   DayOfWeek::Tuesday, DayOfWeek::Wednesday,
                                            DayOfWeek::Thursday, DayOfWeek::Friday,  DayOfWeek::Saturday,
                                            DayOfWeek::Sunday};
    // The index is not wrapped around the week: 7 gives Monday, and so do 8 and -1.
    return index >= 0 && index < static_cast<int>(Days.size()) ? Days[static_cast<std::size_t>(index)]
                                                               : DayOfWeek::Monday;
}

int RoundToNearest(int value, int nearest) {
    // This also keeps a step of 0, the default of a pool entry, from reaching the division.
    if (nearest < 1) {
        return value;
    }
    // The division has to be in floating point, since an integer one would drop the fraction that
    // decides the rounding. With a step of 10, 25 gives 2.5 and then 20, while 35 gives 3.5 and
    // then 40.
    const float steps = static_cast<float>(value) / static_cast<float>(nearest);
    return nearest * Math::RoundToInt(static_cast<double>(steps));
}

int ConvertFromFloat(int value) {
    // For example, 12600 is 1.26 and gives 1, 25000 is 2.5 and gives 2, and 35000 is 3.5 and gives
    // 4.
    const float whole = static_cast<float>(value) / static_cast<float>(Precision);
    return Math::RoundToInt(static_cast<double>(whole));
}

} // namespace MissionsHelper

} // namespace Corvel

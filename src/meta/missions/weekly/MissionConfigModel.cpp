/*
 * Turns the remote configuration's text into a pool of mission entries, and the pool into
 * offerable missions. Parse reads the day counts and entries, and GenerateMissions pairs each
 * entry with its kind from the catalogue held by the weekly missions controller. Targets, currency
 * prizes and skins are worked out on request. Services are looked up at the time of each call, and
 * a missing one gives an empty result, not an error.
 */
#include "meta/missions/weekly/MissionConfigModel.h"

#include "core/services/ServiceController.h"
#include "economy/EconomyController.h"
#include "engine/data/Json.h"
#include "engine/math/Random.h"
#include "features/FeatureManager.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/WeeklyMissionsController.h"
#include "meta/missions/config/WeeklyMissionsConfig.h"
#include "skins/SkinController.h"

#include <algorithm>

namespace Corvel {

namespace {

// A missing key reads as an empty string, which the prize lookups below take to mean no prize.
std::string StringOr(const Json& json, std::string_view key) {
    const Json* value = json.Find(key);
    return value ? value->AsString() : std::string();
}

// A missing key and an explicit null both read as 0; a Rounding of 0 then means that no rounding
// takes place.
int IntOr(const Json& json, std::string_view key) {
    const Json* value = json.Find(key);
    return value && !value->IsNull() ? value->AsInt() : 0;
}

} // namespace

Ref<MissionSingleConfigModel> MissionSingleConfigModel::FromJson(const Json& json) {
    if (!json.IsObject()) {
        json.ThrowMismatch("a mission configuration object");
    }
    auto config = MakeRef<MissionSingleConfigModel>();
    config->ConfigId = StringOr(json, "Id");
    config->MissionId = StringOr(json, "MisId");
    config->MinValue = IntOr(json, "MinV");
    config->MaxValue = IntOr(json, "MaxV");
    config->Rounding = IntOr(json, "Roun");
    config->CurrencyPrizePlacementId = StringOr(json, "RewTapId");
    config->SkinPrizeId = StringOr(json, "RewSkinId");
    return config;
}

Json MissionSingleConfigModel::ToJson() const {
    return Json::MakeObject({{"Id", ConfigId},
                             {"MisId", MissionId},
                             {"MinV", MinValue},
                             {"MaxV", MaxValue},
                             {"Roun", Rounding},
                             {"RewTapId", CurrencyPrizePlacementId},
                             {"RewSkinId", SkinPrizeId}});
}

int MissionSingleConfigModel::GenerateTarget() const {
    // The upper bound of the draw is exclusive, hence the + 1. The max keeps the range from being
    // empty when the maximum lies below the minimum: 10 and 5 give Range(10, 11), which yields 10.
    const int drawn = Random::Range(MinValue, std::max(MinValue, MaxValue) + 1);
    // Rounding follows the draw, so the step decides the final value: a drawn 47 with a step of 10
    // becomes 50.
    return MissionsHelper::RoundToNearest(drawn, Rounding);
}

std::optional<CurrencyAmount> MissionSingleConfigModel::TryGenerateCurrencyPrize() {
    if (CurrencyPrizePlacementId.empty()) {
        return std::nullopt;
    }
    if (CurrencyPrizePlacementId == PlaceholderPrizeId) {
        // The configured id overwrites the field, so ToJson writes that id from here on and later
        // calls keep using it, even if the configuration changes.
        CurrencyPrizePlacementId = FeatureManager::Configuration().WeeklyMissions.Config().Tap;
    }
    const auto economy = ServiceController::TryGet<EconomyController>();
    if (!economy) {
        return std::nullopt;
    }
    return economy->GetTap(CurrencyPrizePlacementId);
}

Handle<SkinModel> MissionSingleConfigModel::TryGetPrizeSkin() const {
    if (SkinPrizeId.empty()) {
        return nullptr;
    }
    const auto skins = ServiceController::TryGet<SkinController>();
    return skins ? skins->GetSkinById(SkinPrizeId) : nullptr;
}

Ref<MissionConfigModel> MissionConfigModel::Parse(const std::string& text) {
    const Json json = Json::Parse(text);
    if (!json.IsObject()) {
        return nullptr;
    }
    auto model = MakeRef<MissionConfigModel>();
    if (const Json* counts = json.Find("MissionCountPerDay"); counts && counts->IsArray()) {
        // The default of seven fours has to go first, or the parsed counts would be appended after
        // it. Without an array under this key the default stays.
        model->MissionCountPerDay.clear();
        for (const Json& count : counts->Items()) {
            // A negative count becomes 0, a day without missions.
            model->MissionCountPerDay.push_back(std::max(count.AsInt(), 0));
        }
    }
    for (const Json& item : json["Missions"].Items()) {
        model->AddMission(MissionSingleConfigModel::FromJson(item));
    }
    return model;
}

std::vector<Ref<MissionInstanceModel>> MissionConfigModel::GenerateMissions() const {
    std::vector<Ref<MissionInstanceModel>> missions;
    const auto controller = ServiceController::TryGet<WeeklyMissionsController>();
    const auto catalogue = controller ? controller->GetMissionAssetReferenceModel() : nullptr;
    if (!catalogue) {
        return missions;
    }
    for (const auto& config : _missions) {
        // A pool entry without a kind in the catalogue cannot be offered; the rest of the pool still can.
        if (auto mission = catalogue->GetAssetFromId(config->MissionId)) {
            // The mission receives the pool's own entry, not a copy, so a placeholder prize id
            // replaced through one is replaced for both.
            missions.push_back(MakeRef<MissionInstanceModel>(config, std::move(mission)));
        }
    }
    return missions;
}

bool MissionConfigModel::Exists(const MissionSingleConfigModel* config) const {
    if (!config) {
        return false;
    }
    return std::ranges::any_of(_missions, [config](const Ref<MissionSingleConfigModel>& entry) {
        // Entries match by mission kind, not by ConfigId or by pointer, so a configuration read
        // back from a saved week still matches a newly parsed pool.
        return entry->MissionId == config->MissionId;
    });
}

std::vector<CurrencyAmount> MissionConfigModel::ChestPerDay() const {
    const auto economy = ServiceController::TryGet<EconomyController>();
    if (!economy) {
        return {};
    }
    return economy->GetTaps(FeatureManager::Configuration().WeeklyMissions.Config().MissionTapsDays);
}

} // namespace Corvel

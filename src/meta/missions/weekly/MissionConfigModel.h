#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/data/Fields.h"
#include "engine/object/Object.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class Json;
class MissionInstanceModel;
class SkinModel;

/// One entry of the weekly missions' pool: which mission, its target range and its prize. The same names are kept
/// inside the saved week.
class MissionSingleConfigModel final : public Object {
public:
    static constexpr const char* PlaceholderPrizeId = "mission_reward";

    std::string ConfigId;
    std::string MissionId;
    int MinValue = 0;
    int MaxValue = 0;
    int Rounding = 0;
    std::string CurrencyPrizePlacementId;
    std::string SkinPrizeId;

    static Ref<MissionSingleConfigModel> FromJson(const Json& json);
    Json ToJson() const;

    /// A uniform draw from the range, both ends included, rounded to the step.
    int GenerateTarget() const;
    /// None without a prize id. The placeholder id is first replaced, here, by the configured tap.
    std::optional<CurrencyAmount> TryGenerateCurrencyPrize();
    Handle<SkinModel> TryGetPrizeSkin() const;
};

/// The pool of weekly missions and how many a day holds, parsed from the remote configuration.
class MissionConfigModel final : public Object {
public:
    /// Throws `JsonError` when the text is not JSON; null when it is not an object.
    static Ref<MissionConfigModel> Parse(const std::string& text);

    std::vector<int> MissionCountPerDay{4, 4, 4, 4, 4, 4, 4};

    const std::vector<Ref<MissionSingleConfigModel>>& Missions() const { return _missions; }
    void AddMission(Ref<MissionSingleConfigModel> mission) { _missions.push_back(std::move(mission)); }

    /// A fresh mission for every pool entry, in pool order; entries whose mission kind is unknown are skipped.
    std::vector<Ref<MissionInstanceModel>> GenerateMissions() const;
    bool Exists(const MissionSingleConfigModel* config) const;
    /// Every day's reward, evaluated anew.
    std::vector<CurrencyAmount> ChestPerDay() const;

private:
    std::vector<Ref<MissionSingleConfigModel>> _missions;
};

} // namespace Corvel

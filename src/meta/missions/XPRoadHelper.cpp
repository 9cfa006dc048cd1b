/*
 * Answers questions about the XP road for code that does not hold the controller: names, star
 * levels, formatted XP and the share of top players. Each lookup fetches the model afresh through
 * Model(), which is null while the service is absent or its road not loaded. The functions then
 * fall back to a null pointer, an empty text, an empty list or a plain default, and the lookups
 * that expect an entry also log an error.
 */
#include "meta/missions/XPRoadHelper.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/data/FormatText.h"
#include "engine/data/Numbers.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Locale.h"
#include "engine/text/Localization.h"
#include "meta/missions/XPRoadController.h"
#include "meta/missions/xproad/XPRoadModel.h"
#include "utils/formatting/StringUtils.h"

namespace Corvel {

namespace {

constexpr int UngroupedXpLimit = 9999;
// The two ends of the scale in TopPlayersPercentage, as fractions of 1.
constexpr float MostPlayers = 0.99f;
constexpr float FewestPlayers = 0.01f;

} // namespace

const XPRoadModel* XPRoadHelper::Model() {
    const auto road = ServiceController::TryGet<XPRoadController>();
    return road ? road->Model() : nullptr;
}

bool XPRoadHelper::IsXPRoadEnabled() {
    const auto road = ServiceController::TryGet<XPRoadController>();
    return road && road->IsEnabled();
}

// The error is logged for an unloaded road as well as for an unknown index, so callers that may
// run before the load should expect it.
const XPRoadStepModel* XPRoadHelper::GetStepModel(int index) {
    const XPRoadModel* model = Model();
    const XPRoadStepModel* step = model ? model->GetStepModel(index) : nullptr;
    if (!step) {
        VandorLogger::LogError(FormatText("Step with index {0} not found", index));
    }
    return step;
}

const XPRoadRankModel* XPRoadHelper::GetRankModel(std::string_view rankId) {
    const XPRoadModel* model = Model();
    const XPRoadRankModel* rank = model ? model->GetRankModel(rankId) : nullptr;
    if (!rank) {
        VandorLogger::LogError("Rank with id " + std::string(rankId) + " not found");
    }
    return rank;
}

std::vector<const XPRoadStepModel*> XPRoadHelper::GetStepsForRank(std::string_view rankId) {
    const XPRoadModel* model = Model();
    std::vector<const XPRoadStepModel*> steps;
    if (model) {
        steps = model->GetStepsForRank(rankId);
    }
    if (steps.empty()) {
        VandorLogger::LogError("No steps found for rank " + std::string(rankId));
    }
    return steps;
}

std::string XPRoadHelper::GetRankName(std::string_view rankId, bool localized) {
    const XPRoadRankModel* rank = GetRankModel(rankId);
    if (!rank) {
        return {};
    }
    // The translation key is built from the rank's name, not its id, so renaming a rank also
    // changes the key that is looked up.
    return localized ? Localization::Translate("XPRankName" + rank->RankName) : rank->RankName;
}

int XPRoadHelper::GetStarLevelFromStep(int index) {
    const XPRoadModel* model = Model();
    const XPRoadStepModel* step = GetStepModel(index);
    if (!model || !step) {
        return 1;
    }
    // Counts from 1 within the rank: with three steps per rank, index 7 gives 7 % 3 + 1 = 2. A
    // value of 0 would divide by zero, so the stars then simply count along the whole road.
    return model->StepsPerRank == 0 ? step->Index + 1 : step->Index % model->StepsPerRank + 1;
}

std::string XPRoadHelper::GetStepName(int index, bool localized) {
    const XPRoadStepModel* step = GetStepModel(index);
    if (!step) {
        return {};
    }
    const int star = GetStarLevelFromStep(index);
    if (!localized) {
        // The unlocalized form is the same in every language, which suits the tracking and the
        // debug menu that use it; star 2 is written as II.
        return GetRankName(step->RankId, false) + " " + StringUtils::IntToRoman(star);
    }
    // Each language words a rank's first steps its own way, with its own numerals; a road with more steps to a rank
    // than that gives the later ones a plain number.
    const std::string rank = GetRankName(step->RankId, true);
    const std::string own = "XPRoadStep" + std::to_string(star);
    // The star's own text is tried first, and the general one below takes the number as a
    // parameter.
    if (auto text = Localization::TryTranslate(own, {{"RANK", rank}})) {
        return *std::move(text);
    }
    return Localization::Translate("XPRoadStep", {{"RANK", rank}, {"STEP", std::to_string(star)}});
}

// Finds the last step the XP reaches, then takes its star. With totals of 0, 100 and 250, 120 XP
// ends at index 1, which is star 2 when a rank has three steps. XP below the first total counts as
// index 0.
int XPRoadHelper::GetStarLevelFromXp(int xp) {
    const XPRoadModel* model = Model();
    if (!model || model->Steps.empty()) {
        return 1;
    }
    int passed = 0;
    for (const XPRoadStepModel& step : model->Steps) {
        if (step.TotalXpRequired > xp) {
            break;
        }
        passed = step.Index;
    }
    return GetStarLevelFromStep(passed);
}

// Compares with the index stored in the last step, not with the number of steps. False while no
// road is loaded.
bool XPRoadHelper::IsLastStep(int index) {
    const XPRoadModel* model = Model();
    return model && !model->Steps.empty() && model->Steps.back().Index == index;
}

const XPRoadStepModel* XPRoadHelper::InitialRoadStep() {
    const XPRoadModel* model = Model();
    if (!model || model->Steps.empty()) {
        VandorLogger::LogError("No XP road step loaded");
        return nullptr;
    }
    return &model->Steps.front();
}

const XPRoadRankModel* XPRoadHelper::InitialRankModel() {
    const XPRoadModel* model = Model();
    if (!model || model->Ranks.empty()) {
        VandorLogger::LogError("No XP road rank loaded");
        return nullptr;
    }
    return &model->Ranks.front();
}

std::string XPRoadHelper::FormatXp(int xp, bool withIcon) {
    const std::string number =
        xp > UngroupedXpLimit ? Numbers::Format(xp, "N0", Locale::Symbols()) : std::to_string(xp);
    return withIcon ? number + " <sprite name=XP>" : number;
}

float XPRoadHelper::TopPlayersPercentage(int stepIndex) {
    const XPRoadModel* model = Model();
    // Without a road the last index is 0, so step 1 and above get the smallest share.
    const int lastIndex = model && !model->Steps.empty() ? model->Steps.back().Index : 0;
    return TopPlayersPercentage(stepIndex, lastIndex);
}

float XPRoadHelper::TopPlayersPercentage(int stepIndex, int lastIndex) {
    if (stepIndex < 1) {
        return MostPlayers;
    }
    // Together with the check above, this leaves a last index of at least 2 for the division
    // below.
    if (stepIndex >= lastIndex) {
        return FewestPlayers;
    }
    const float t = Math::Clamp01(static_cast<float>(stepIndex) / static_cast<float>(lastIndex));
    // Falls in a straight line from the first step to the last, then is rounded to whole percents.
    // Step 3 of 10 gives 0.99 - 0.98 * 0.3 = 0.696, returned as 0.70.
    const float share = MostPlayers + (FewestPlayers - MostPlayers) * t;
    return static_cast<float>(Math::RoundToInt(share * 100.f)) / 100.f;
}

} // namespace Corvel

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class XPRoadModel;
struct XPRoadRankModel;
struct XPRoadStepModel;

/// Questions about the XP road, answered from the model of the road's service. What is missing is logged.
class XPRoadHelper {
public:
    static bool IsXPRoadEnabled();

    static const XPRoadStepModel* GetStepModel(int index);
    static const XPRoadStepModel* GetNextStep(int index) { return GetStepModel(index + 1); }
    static const XPRoadRankModel* GetRankModel(std::string_view rankId);
    /// Empty, with an error, when the rank has no steps.
    static std::vector<const XPRoadStepModel*> GetStepsForRank(std::string_view rankId);
    static std::string GetRankName(std::string_view rankId, bool localized);
    /// 1 for the first step of each rank.
    static int GetStarLevelFromStep(int index);
    /// The rank's name and the step's star level in Roman numerals.
    static std::string GetStepName(int index, bool localized);
    static int GetStarLevelFromXp(int xp);
    static bool IsLastStep(int index);
    static const XPRoadStepModel* InitialRoadStep();
    static const XPRoadRankModel* InitialRankModel();
    /// Grouped above 9999; with the inline XP sprite after it.
    static std::string FormatXp(int xp, bool withIcon);
    /// The share of players, from 0.99 down to 0.01, that a step puts the player among.
    static float TopPlayersPercentage(int stepIndex);
    static float TopPlayersPercentage(int stepIndex, int lastIndex);

private:
    static const XPRoadModel* Model();
};

} // namespace Corvel

#pragma once

#include "gameplay/arena/mechanics/plan/GameplayMechanicsResolvedConfig.h"

#include <string_view>

namespace Corvel::DtsGameplayMechanicsResolver {

/// How far the player has come.
struct Standing {
    int Level = 1;
    int Attempts = 0;
    int GameCount = 0;
    float CurrentDifficultyScore = 0.f;
    float BaselineDifficultyScore = 0.f;
};

/// Which mechanics of the plan have appeared by now, and how many of each the next match gets.
GameplayMechanicsResolvedConfig Resolve(std::string_view json, const Standing& standing);

} // namespace Corvel::DtsGameplayMechanicsResolver

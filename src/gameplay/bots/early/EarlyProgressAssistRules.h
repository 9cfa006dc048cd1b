#pragma once

#include "gameplay/bots/early/EarlyProgressAssistConfig.h"
#include "meta/levelend/LevelEndModel.h"

namespace Corvel::EarlyProgressAssistRules {

/// The country's progress to store when the level end closes.
int ResolveProgress(const LevelEndModel& levelEndModel);

/// The help never completes a country.
bool ShouldGrant(const EarlyProgressAssistConfig& config, int countriesConquered, int lastAttemptPercent,
                 int currentProgress);

} // namespace Corvel::EarlyProgressAssistRules

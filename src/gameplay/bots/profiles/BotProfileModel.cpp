/*
 * Creates default profiles, adapts existing ones for driving the local player, and draws probing
 * distances.
 */
#include "gameplay/bots/profiles/BotProfileModel.h"

#include "utils/extensions/Vectors.h"

namespace Corvel {

// Each call draws again, so a caller that needs one steady distance must keep the result.
float ProbingProfileModel::ProbingDistance() const {
    return Vectors::RandomBetween(ProbingDistanceRange);
}

BotProfile BotProfileModel::CreateDefault(AIType type) {
    const auto profile = std::make_shared<BotProfileModel>();
    profile->Type = type;
    return profile;
}

BotProfile BotProfileModel::CloneForAutoRunPlayer(const BotProfile& source) {
    if (!source) {
        return CreateDefault(AIType::StateMachine);
    }
    if (source->Type == AIType::StateMachine || source->Type == AIType::BehaviorTree ||
        source->Type == AIType::PredefinedPath) {
        return source;
    }
    // Other bots may share the source, so the type is changed on a copy. The remaining tunables
    // carry over as they are.
    const auto copy = std::make_shared<BotProfileModel>(*source);
    copy->Type = AIType::StateMachine;
    return copy;
}

} // namespace Corvel

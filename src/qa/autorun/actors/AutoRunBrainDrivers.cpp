#include "qa/autorun/actors/AutoRunBrainDrivers.h"

#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/bots/brains/PredefinedPathAIController.h"
#include "gameplay/match/player/PlayerBase.h"

namespace Corvel {

Ref<IAIController> AutoRunBrainDriver::LivingBrain() const {
    Ref<IAIController> brain = _aiController ? _aiController->ActiveAIController() : nullptr;
    return brain && brain->GetPlayer() && !brain->GetPlayer()->IsDead() ? brain : nullptr;
}

void AutoRunBotAiDriver::OnFixedStep() {
    if (const Ref<IAIController> brain = LivingBrain()) {
        brain->UpdateAI();
    }
}

void AutoRunPlayerPathDriver::OnFixedStep() {
    // TODO(meta/bonus): during a round, make the greedy policy's target the path, with prizes valued by time or tap
    if (const auto brain = LivingBrain().As<PredefinedPathAIController>()) {
        brain->UpdateAI();
    }
}

} // namespace Corvel

/*
 * Turns a profile's type into a new brain, with AIController for a missing profile and for types
 * that no test here picks out.
 */
#include "gameplay/bots/brains/AIControllerFactory.h"

#include "gameplay/bots/brains/PredefinedPathAIController.h"
#include "gameplay/bots/brains/StateBasedAIController.h"
#include "gameplay/bots/brains/tree/BehaviorTreeAIController.h"
#include "qa/autorun/AutoRunAiController.h"

namespace Corvel::AIControllerFactory {

Ref<IAIController> CreateController(const BotProfile& profile, bool useAutoRunAI) {
    using Type = BotProfileModel::AIType;
    const Type type = profile ? profile->Type : Type::Default;
    if (type == Type::BehaviorTree) {
        return MakeRef<BehaviorTreeAIController>();
    }
    if (type == Type::PredefinedPath) {
        return MakeRef<PredefinedPathAIController>();
    }
    // Comes after the tree and the predefined path, which therefore stay under automated play, and
    // before the state machine, which gives way to it.
    if (useAutoRunAI || type == Type::AutoRunDefault) {
        return MakeRef<AutoRunAiController>();
    }
    if (type == Type::StateMachine) {
        return MakeRef<StateBasedAIController>();
    }
    return MakeRef<AIController>();
}

} // namespace Corvel::AIControllerFactory

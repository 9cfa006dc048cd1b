/*
 * Steps AI brains in the fixed step, and only while there is a brain whose player is alive. The
 * bot's driver does nothing beyond that. The player's driver accepts only a predefined-path brain;
 * in an ongoing bonus round it first replaces the path with the prize that the greedy policy
 * picks, and then updates the brain. What a prize is worth depends on its type alone, and the
 * driver remembers it once it has been worked out.
 */
#include "qa/autorun/actors/AutoRunBrainDrivers.h"

#include "core/services/ServiceController.h"
#include "economy/EconomyController.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/bots/brains/PredefinedPathAIController.h"
#include "gameplay/match/config/PickupMagnetizationConfig.h"
#include "gameplay/match/player/PlayerBase.h"
#include "meta/bonus/BonusGameController.h"
#include "meta/bonus/IBonusGameDataModel.h"
#include "meta/bonus/spawning/BonusGameGreedyPolicy.h"
#include "meta/bonus/spawning/BonusGameSpawnManager.h"
#include "meta/bonus/spawning/TriGridVirtualSpawn.h"

namespace Corvel {

Ref<IAIController> AutoRunBrainDriver::LivingBrain() const {
    // Asked for anew in each step, so a swapped brain or a player who died in the meantime is
    // noticed at the next one.
    Ref<IAIController> brain = _aiController ? _aiController->ActiveAIController() : nullptr;
    return brain && brain->GetPlayer() && !brain->GetPlayer()->IsDead() ? brain : nullptr;
}

void AutoRunBotAiDriver::OnFixedStep() {
    if (const Ref<IAIController> brain = LivingBrain()) {
        brain->UpdateAI();
    }
}

void AutoRunPlayerPathDriver::OnEnable() {
    if (const auto bonus = _bonus.TryGet()) {
        bonus->OnPrizeCollected.Subscribe(this, &AutoRunPlayerPathDriver::OnPrizeCollected);
    }
}

void AutoRunPlayerPathDriver::OnDisable() {
    if (const auto bonus = _bonus.TryGet()) {
        bonus->OnPrizeCollected.Unsubscribe(this, &AutoRunPlayerPathDriver::OnPrizeCollected);
    }
}

void AutoRunPlayerPathDriver::OnFixedStep() {
    if (const auto brain = LivingBrain().As<PredefinedPathAIController>()) {
        // Steering comes first, so that a fresh target already counts in this update. On false the
        // brain keeps the path it has.
        TrySteerGreedy(*brain);
        brain->UpdateAI();
    }
}

bool AutoRunPlayerPathDriver::TrySteerGreedy(PredefinedPathAIController& brain) {
    const auto bonus = _bonus.TryGet();
    if (!bonus || !bonus->IsBonusGameOngoing() || !bonus->SpawnManager()) {
        return false;
    }
    const TriGridVirtualSpawn* spawns = bonus->SpawnManager()->VirtualSpawn();
    if (!spawns) {
        return false;
    }
    Vector2 target{0.f};
    const auto value = [this](BonusGamePrizeType type, Vector2) { return PrizeValue(type); };
    const float range = FeatureManager::Configuration().PickupMagnetization.Config().Range;
    if (!BonusGameGreedyPolicy::TryPickTarget(*spawns, Vector2(Owner().Position()), range, value, target,
                                              BonusGameTargeting::Detour, DetourBudget)) {
        return false;
    }
    // One point and no loop will do, because the choice is made again in the next fixed step.
    brain.SetPath(std::span(&target, 1), /*loop=*/false);
    return true;
}

// A clock is worth its added time and a currency the quantity of its tap, compared as plain
// numbers. A chest or another kind of prize comes to 0.
float AutoRunPlayerPathDriver::PrizeValue(BonusGamePrizeType type) {
    if (const auto cached = _values.find(type); cached != _values.end()) {
        return cached->second;
    }
    float value = 0.f;
    const auto bonus = _bonus.TryGet();
    const IBonusGameDataModel* model = bonus ? bonus->DataModel() : nullptr;
    const Ref<BonusGamePrize> prize = model ? model->GetPrize(type) : nullptr;
    if (const auto clock = prize.As<BonusGameClockPrize>()) {
        value = clock->GetAddedTime(BonusGameController::MatchCount());
    } else if (const auto currency = prize.As<BonusGameCurrencyPrize>()) {
        const std::string tap = currency->GetTapId(BonusGameController::MatchCount());
        const CurrencyAmount amount =
            tap.empty() ? CurrencyAmount{} : ServiceController::Get<EconomyController>()->GetTap(tap);
        value = amount.IsChest() ? 0.f : static_cast<float>(amount.Quantity);
    }
    _values[type] = value;
    return value;
}

void AutoRunPlayerPathDriver::OnPrizeCollected(BonusGamePrizeType type, bool /*isChest*/, int /*amount*/) {
    ++_collected[type];
}

} // namespace Corvel

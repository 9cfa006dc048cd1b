/*
 * Makes bots walk to pump towers for a while and then hands control back to their brains.
 * StartAfter sets a timer, and when it fires RedirectBotsToPumpTowers pairs bots with towers and
 * records each pair in _walks. The events hooked up in Listen and a time limit end the walks. Each
 * ending goes through Restore, which drops the matching records and releases their bots, so a bot
 * is under force only while it has a record.
 */
#include "gameplay/bots/debug/PumpTowerTest.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "gameplay/arena/pump/ColorPumpItemBase.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

#include <algorithm>

namespace Corvel {
namespace {

constexpr float ForceWalkRestoreTimeout = 15.f;

// Looked up anew at each use instead of being stored in the walk, so a bot that has gone or lost
// its controller since then yields null and is passed over.
Ref<IAIController> BrainOf(const Handle<Player>& bot) {
    return bot && bot->GetGameplayAIController() ? bot->GetGameplayAIController()->ActiveAIController() : nullptr;
}

} // namespace

void PumpTowerTest::Listen() {
    EventBus::GameFinishedAllModes.Subscribe(this, [this](GameMode) { RestoreAllForcedWalks(); });
    EventBus::PumpTowerUsed.Subscribe(this, &PumpTowerTest::OnTowerUsed);
    EventBus::PumpTowerFinished.Subscribe(this, [this](const Handle<ColorPumpItemBase>& tower) {
        Restore([&](const ForcedWalk& walk) { return walk.IsPumping && walk.Tower == tower; });
    });
    EventBus::BotDied.Subscribe(this, [this](const Handle<IPlayer>& bot) {
        Restore([&](const ForcedWalk& walk) { return walk.Bot == bot.As<Player>(); });
    });
}

void PumpTowerTest::StartAfter(float seconds) {
    RestoreAllForcedWalks();
    _timer = Tween::DelayedCall(this, seconds, [this] { RedirectBotsToPumpTowers(); });
}

void PumpTowerTest::RestoreAllForcedWalks() {
    // The pending start and the time limit share this timer, so killing it also cancels a run that
    // has not begun yet.
    _timer.Kill();
    Restore([](const ForcedWalk&) { return true; });
}

std::vector<PumpTowerTest::ForcedWalk> PumpTowerTest::PairsNearestFirst(const SpawnManager& items,
                                                                        const ZoneManager& roster) {
    std::vector<ForcedWalk> pairs;
    for (const Handle<Player>& bot : roster.LivingBots()) {
        for (const Handle<Spawnable>& item : items.SpawnedObjects()) {
            if (const auto tower = item.As<ColorPumpItemBase>(); tower && !tower->IsUsed() && BrainOf(bot)) {
                pairs.push_back({bot, tower});
            }
        }
    }
    // Squared distances sort in the same order as real ones and spare the root. Equal pairs keep
    // the order in which they were listed.
    std::ranges::stable_sort(pairs, {}, [](const ForcedWalk& pair) {
        return SqrDistance(pair.Bot->Position2D(), pair.Tower->Owner().Position2D());
    });
    return pairs;
}

void PumpTowerTest::RedirectBotsToPumpTowers() {
    const auto items = ServiceController::TryGet<SpawnManager>();
    const auto roster = ServiceController::TryGet<ZoneManager>();
    if (!items || !roster) {
        return;
    }
    // Greedy matching: a pair is taken only if neither its bot nor its tower is in a walk yet. Say
    // bot A is 2 from tower 1 and 3 from tower 2, and bot B is 4 and 9 away. A gets tower 1, the
    // pairs A-2 and B-1 are skipped, and B gets tower 2, although the other split has the shorter
    // total. Bots left over when the towers run out keep their own behaviour.
    for (const ForcedWalk& pair : PairsNearestFirst(*items, *roster)) {
        const auto isTaken = [&](const ForcedWalk& walk) { return walk.Bot == pair.Bot || walk.Tower == pair.Tower; };
        if (std::ranges::none_of(_walks, isTaken)) {
            _walks.push_back(pair);
            BrainOf(pair.Bot)->DebugForceWalkTo(pair.Tower->Owner().Position2D());
        }
    }
    // The limit ends only the walks that have not reached a tower. A bot that is pumping stays
    // until its tower finishes, it dies or the game ends.
    _timer = Tween::DelayedCall(this, ForceWalkRestoreTimeout,
                                [this] { Restore([](const ForcedWalk& walk) { return !walk.IsPumping; }); });
}

void PumpTowerTest::OnTowerUsed(const Handle<ColorPumpItemBase>& tower, const Handle<IPlayer>& user) {
    // A bot may end up using another tower than the one it was sent to. The record takes over the
    // tower in use, or the finish event of that tower would not match this walk.
    if (const auto walk = std::ranges::find(_walks, user.As<Player>(), &ForcedWalk::Bot); walk != _walks.end()) {
        walk->Tower = tower;
        walk->IsPumping = true;
    }
    // Releases the other bots still heading for this tower. The user's own walk survives because
    // it was marked as pumping just above.
    Restore([&](const ForcedWalk& walk) { return !walk.IsPumping && walk.Tower == tower; });
}

void PumpTowerTest::Restore(const std::function<bool(const ForcedWalk&)>& isOver) {
    // The list is emptied before the loop, so walks that go on can be pushed back in their old
    // order without changing the vector being iterated.
    for (const ForcedWalk& walk : std::exchange(_walks, {})) {
        if (!isOver(walk)) {
            _walks.push_back(walk);
        } else if (const Ref<IAIController> brain = BrainOf(walk.Bot)) {
            brain->DebugRestoreStandardBehavior();
        }
    }
}

} // namespace Corvel

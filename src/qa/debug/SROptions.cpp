/*
 * Cheats reach the game by three routes: calls on local services such as the room client, commands
 * sent through the session runner, and direct writes to the verified frame. Each route looks its
 * target up anew and does nothing when it is absent. Taking over a bot combines several of the
 * frame writes: the bots and the local player are frozen, a singleton records who steers what, and
 * the steered bot gets its own marker. Releasing it removes that singleton and sets the two shared
 * freeze flags again.
 */
#include "qa/debug/SROptions.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/signals/GameMode.h"
#include "engine/runtime/Log.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "online/lockstep/session/DefaultRunner.h"
#include "online/lockstep/session/SessionRunner.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyModeService.h"
#include "online/rooms/RoomClient.h"
#include "online/simulation/Frame.h"
#include "online/simulation/MatchGame.h"
#include "online/simulation/model/BotComponents.h"
#include "online/simulation/model/Commands.h"
#include "online/simulation/model/MatchComponents.h"
#include "online/simulation/model/PlayerComponents.h"

#include <algorithm>

namespace Corvel {
namespace {

using Lockstep::Entity;
using Lockstep::PlayerSlot;
using Simulation::Frame;

/// The verified frame of the running session, or none.
Frame* VerifiedFrame() {
    // A runner can exist before it has a verified frame, so both are checked. Callers take null to
    // mean that there is nothing to act on.
    Lockstep::SessionRunner* runner = Lockstep::DefaultRunner::Get();
    return runner != nullptr && runner->Verified() != nullptr ? Simulation::MatchGame::VerifiedFrame(*runner) : nullptr;
}

// Has the same guard as `VerifiedFrame`: without a runner or a verified frame the command is
// dropped silently, not queued for later.
void Send(const Simulation::MatchCommand& command) {
    if (Lockstep::SessionRunner* runner = Lockstep::DefaultRunner::Get(); runner != nullptr && runner->Verified()) {
        runner->SendCommand(Simulation::EncodeCommand(command));
    }
}

} // namespace

namespace {

// The service can be there without a client, so both are tested before the condition is applied.
void SetNetworkCondition(NetworkCondition condition) {
    const auto rooms = ServiceController::TryGet<MultiplayerRoomService>();
    if (rooms && rooms->Client()) {
        rooms->Client()->SetNetworkCondition(condition);
    }
}

} // namespace

void SROptions::SetTargetCondition() {
    SetNetworkCondition({.LagMilliseconds = 80, .JitterMilliseconds = 10, .LossPercent = 1});
}

void SROptions::SetMobileNetworkCondition() {
    SetNetworkCondition({.LagMilliseconds = 120, .JitterMilliseconds = 20, .LossPercent = 1});
}

void SROptions::SetBadCafeWifiCondition() {
    SetNetworkCondition({.LagMilliseconds = 300, .JitterMilliseconds = 80, .LossPercent = 3});
}

void SROptions::ToggleMinimapIcons(bool isActive) {
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        minimap->SetIconsShown(isActive);
    }
}

void SROptions::ForceExitMultipayer() {
    // The finish event goes out whether or not the party service exists; only the closing of the
    // party depends on it.
    EventBus::FireGameFinishedAllModes(GameMode::PartyMode);
    if (const auto party = ServiceController::TryGet<PartyModeService>()) {
        party->ForceClosePartyMode(/*showError=*/false);
    }
}

void SROptions::SimulateDisconnection() {
    const auto rooms = ServiceController::TryGet<MultiplayerRoomService>();
    if (rooms && rooms->Client()) {
        rooms->Client()->SimulateConnectionLoss();
    }
}

void SROptions::KillAllBots() const {
    Send(Simulation::CheatKillAllBotsCommand{});
}

void SROptions::SetRespawnTime(float seconds) const {
    // The command carries a fixed-point number rather than a float, because a lockstep simulation
    // must compute the same result on every machine.
    Send(Simulation::CheatSetRespawnTimeCommand{.Seconds = Lockstep::Fixed::FromFloat(seconds)});
}

void SROptions::ToggleGodMode() const {
    // The session has one local player at most.
    if (const Lockstep::SessionRunner* runner = Lockstep::DefaultRunner::Get()) {
        // The slot tests false when the session has no local player, and then no command is sent.
        if (const PlayerSlot local = runner->LocalPlayer()) {
            Send(Simulation::TogglePlayerGodModeCommand{.Index = local.Index});
        }
    }
}

std::vector<Entity> SROptions::GetSortedBots(const Frame& frame) {
    // The filter walks by rising index already.
    return frame.Filter<Simulation::Bot>().Collect();
}

// Returns an empty list without a verified frame. A bot that has no `NameTag` still gets a row,
// built from the default tag, and the entity text fills both remaining arguments of the item.
std::vector<ListFieldItem> SROptions::GetBotsList() {
    const Frame* frame = VerifiedFrame();
    if (frame == nullptr) {
        return {};
    }
    std::vector<ListFieldItem> items;
    for (const Entity bot : GetSortedBots(*frame)) {
        const std::string id = Lockstep::LoggedAs(bot);
        items.emplace_back(std::string(frame->GetOrDefault<Simulation::NameTag>(bot).Value.View()), id, id);
    }
    return items;
}

// The runner must already have a verified frame, which `TakeControlOverBot` checks before calling,
// since `frame` is dereferenced here without a test. `frame` is set even when the answer is false,
// but `player` only on success.
bool SROptions::TryGetSingleLocalPlayer(const Lockstep::SessionRunner& runner, Frame*& frame, PlayerSlot& player) {
    frame = Simulation::MatchGame::VerifiedFrame(runner);
    const PlayerSlot local = runner.LocalPlayer();
    if (!local) {
        Log::Warning("Cheat control is allowed only in offline mode with a single local player.");
        return false;
    }
    for (const Entity entity : frame->Filter<Simulation::PlayerLink>()) {
        const PlayerSlot owner = frame->Get<Simulation::PlayerLink>(entity).PlayerRef;
        // Links with an unset owner are passed over, as are those of the local player. A single
        // link owned by another slot is enough to refuse.
        if (owner && owner != local) {
            Log::Warning("Cheat control is blocked: other real players are present.");
            return false;
        }
    }
    player = local;
    return true;
}

// Takes the first entity whose link names the player. When none does, it answers false and leaves
// `entity` untouched.
bool SROptions::TryGetLocalPlayerEntity(const Frame& frame, PlayerSlot player, Entity& entity) {
    for (const Entity candidate : frame.Filter<Simulation::PlayerLink>()) {
        if (frame.Get<Simulation::PlayerLink>(candidate).PlayerRef == player) {
            entity = candidate;
            return true;
        }
    }
    return false;
}

// Reuses the singleton if there is one, so taking over a second bot replaces the first record
// instead of adding another.
void SROptions::SetCheatControl(Frame& frame, PlayerSlot player, Entity controlled, Entity original) {
    frame.GetOrAddSingleton<Simulation::CheatControlledByPlayer>() = {
        .PlayerRef = player, .ControlledEntity = controlled, .OriginalPlayerEntity = original};
}

void SROptions::TakeControlOverBot(std::string_view entityText) {
    Lockstep::SessionRunner* runner = Lockstep::DefaultRunner::Get();
    if (runner == nullptr || runner->Verified() == nullptr) {
        return;
    }
    const std::optional<Entity> bot = Entity::Parse(entityText);
    if (!bot) {
        return;
    }
    Frame* frame = nullptr;
    PlayerSlot player;
    Entity own;
    // The order matters: the first call fills `frame` and `player`, which the second reads, and
    // `||` skips the second if the first fails. Nothing in the frame has been changed up to this
    // point, so a refusal leaves the match as it was.
    if (!TryGetSingleLocalPlayer(*runner, frame, player) || !TryGetLocalPlayerEntity(*frame, player, own)) {
        Log::Warning("Cheat control failed: local player not found.");
        return;
    }
    ToggleFreezeBots(true);
    ToggleFreezeLocalPlayer(true);
    SetCheatControl(*frame, player, *bot, own);
    // Must come after `SetCheatControl`, because it finds the bot through the singleton written
    // there and would return without doing anything if that were absent.
    ToggleFreezeControlledBot(true);
}

void SROptions::ReleaseControlToPlayer(bool keepPaused) {
    Frame* frame = VerifiedFrame();
    if (frame == nullptr) {
        return;
    }
    frame->RemoveSingleton<Simulation::CheatControlledByPlayer>();
    // `keepPaused` goes into both flags: true keeps the bots and the local player frozen after the
    // release, false clears both.
    ToggleFreezeBots(keepPaused);
    ToggleFreezeLocalPlayer(keepPaused);
}

void SROptions::ToggleFreezeBots(bool frozen) {
    if (Frame* frame = VerifiedFrame()) {
        // This flag and `IsLocalPlayerFrozen` share one singleton, which is added on first use.
        // Writing one leaves the other as it was.
        frame->GetOrAddSingleton<Simulation::SimulationCheats>().AreBotsFrozen = frozen;
    }
}

void SROptions::ToggleFreezeLocalPlayer(bool frozen) {
    if (Frame* frame = VerifiedFrame()) {
        frame->GetOrAddSingleton<Simulation::SimulationCheats>().IsLocalPlayerFrozen = frozen;
    }
}

void SROptions::ToggleFreezeControlledBot(bool frozen) {
    Frame* frame = VerifiedFrame();
    // Null covers two cases, no verified frame and no bot under control, so the single test below
    // is enough for both.
    const auto* control = frame != nullptr ? frame->TryGetSingleton<Simulation::CheatControlledByPlayer>() : nullptr;
    if (control == nullptr) {
        return;
    }
    const Entity bot = control->ControlledEntity;
    // `IsMoving` and `IsCheatFrozen` are swapped as a pair, so that the bot never leaves this
    // method with both. Changing one without the other would break that.
    if (frozen) {
        frame->Remove<Simulation::IsMoving>(bot);
        frame->Set(bot, Simulation::IsCheatFrozen{});
    } else {
        frame->Remove<Simulation::IsCheatFrozen>(bot);
        frame->Set(bot, Simulation::IsMoving{});
    }
}

} // namespace Corvel

#pragma once

#include "core/debugger/FieldTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {
namespace Lockstep {
struct Entity;
struct PlayerSlot;
class SessionRunner;
} // namespace Lockstep
namespace Simulation {
class Frame;
}

/// The cheats that testers use in an online match: kill every bot, set the respawn time, toggle god mode, freeze the
/// bots or the local player, and take control of a bot. It acts on the session that the game is playing, and does
/// nothing when there is none. The kill, respawn and god-mode cheats travel as simulation commands, like input; the
/// rest changes the verified frame directly.
class SROptions {
public:
    /// The network of a good connection, of a phone's, and of a crowded café, laid over the running room client.
    static void SetTargetCondition();
    static void SetMobileNetworkCondition();
    static void SetBadCafeWifiCondition();

    static void ToggleMinimapIcons(bool isActive);
    /// Leaves the party match at once, as its end would, with no error for the player.
    static void ForceExitMultipayer();
    /// The room client stops sending and receiving, so that the server times the player out.
    static void SimulateDisconnection();

    void KillAllBots() const;
    void SetRespawnTime(float seconds) const;
    void ToggleGodMode() const;

    /// A row for each bot: its name, and its entity as text, which `TakeControlOverBot` reads.
    static std::vector<ListFieldItem> GetBotsList();
    static std::vector<Lockstep::Entity> GetSortedBots(const Simulation::Frame& frame);
    /// Only with a single local player and no other real one: freezes everyone and steers the bot instead.
    static void TakeControlOverBot(std::string_view entityText);
    static void ReleaseControlToPlayer(bool keepPaused);
    static void ToggleFreezeBots(bool frozen);
    static void ToggleFreezeLocalPlayer(bool frozen);
    static void ToggleFreezeControlledBot(bool frozen);

    static bool TryGetSingleLocalPlayer(const Lockstep::SessionRunner& runner, Simulation::Frame*& frame,
                                        Lockstep::PlayerSlot& player);
    static bool TryGetLocalPlayerEntity(const Simulation::Frame& frame, Lockstep::PlayerSlot player,
                                        Lockstep::Entity& entity);
    static void SetCheatControl(Simulation::Frame& frame, Lockstep::PlayerSlot player, Lockstep::Entity controlled,
                                Lockstep::Entity original);
};

} // namespace Corvel

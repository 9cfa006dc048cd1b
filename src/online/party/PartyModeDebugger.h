#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "online/rooms/RoomExceptions.h"
#include "qa/debug/SROptions.h"

#include <cstdint>

namespace Corvel {

struct GameModeConfig;
class IGameModeController;
class MultiplayerRoomService;
class PartyModeService;
class RoomClient;

/// The debug menu's section "Party Mode": the party's room, the overrides of its matches, the simulation's cheats, and
/// failures and drops to try the party's ways back on.
class PartyModeDebugger final : public AsyncService, public IDebuggable {
public:
    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// The rule of the team overrides' spinners: 0 steps over to 1 or to -1, and -1 means none.
    static int SkipZero(int value, int previous);

private:
    void OnDispose() override;
    void DrawRoom(FieldGroup& group);
    void DrawTeams(FieldGroup& group);
    void DrawMaps(FieldGroup& group);
    void DrawCheats(FieldGroup& group);
    void DrawErrors(FieldGroup& group);
    void DrawConnection(FieldGroup& group);
    std::string RoomText() const;
    std::string PicksText() const;
    void Drop();
    void OnDropEnded(DisconnectCause cause);
    /// The dropped client listens and sends again, and is forgotten.
    void EndDrop();
    void Reconnect();
    void OnGameModeLoaded(const Handle<IGameModeController>& controller);
    Task<> ExitSoonAsync();
    Task<> KillBotsLaterAsync();
    Task<> RefreshLaterAsync();
    GameModeConfig& CurrentModeConfig() const;
    /// What a death costs now: the cheat's delay while one is set, else the match's.
    static float CurrentRespawnSeconds();

    bool _immediatelyExit = false;
    std::int32_t _failToJoinRoomErrorCode = 32765;
    /// The room client whose connection loss is being simulated.
    Ref<RoomClient> _droppedClient;
    SROptions _options;
    CachedService<PartyModeService> _party;
    CachedService<MultiplayerRoomService> _rooms;
};

} // namespace Corvel

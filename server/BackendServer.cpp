#include "server/BackendServer.h"

#include "server/Services.h"
#include "server/core/Files.h"
#include "server/core/Listener.h"
#include "server/core/Router.h"
#include "server/core/SessionTokens.h"
#include "server/rooms/RoomHub.h"
#include "server/rooms/RoomListener.h"
#include "server/social/PresenceBoard.h"
#include "server/storage/Overrides.h"

#include <optional>

namespace Corvel::Server {

struct BackendServer::State {
    explicit State(Options options) : Host(std::move(options)) {}

    Options Host;
    Settings Config = Settings::Load(Host.DataFolder / "server.conf");
    Database Db{Host.DataFolder / "server.db"};
    PresenceBoard Presence;
    Resources Shared{Host, Config, Db, Presence};
    Router Routes{Shared};
    std::optional<Listener> Network;
    RoomHub Rooms{Host.RoomsRegion,
                  [this](const std::string& userId, const std::string& token) { return IsSessionOf(userId, token); },
                  Host.RoomsClock};
    std::optional<RoomListener> RoomsNetwork;

    bool IsSessionOf(const std::string& userId, const std::string& token) {
        try {
            Call call(Shared);
            const auto owner = UserOfToken(call, TokenUse::Session, token);
            return owner && *owner == userId;
        } catch (const std::exception&) {
            return false;
        }
    }
};

BackendServer::BackendServer(Options options) {
    CreatePrivateFolder(options.DataFolder);
    _state = std::make_unique<State>(std::move(options));
    for (const auto add :
         {AddSessionService, AddAccountService, AddPushService, AddStorageService, AddSyncedStorageService,
          AddProfileService, AddFriendsService, AddRoomInvitesService, AddLeaderboardService}) {
        add(_state->Routes);
    }
}

BackendServer::~BackendServer() = default;

void BackendServer::Listen() {
    _state->Network.emplace(_state->Host, _state->Routes);
    _state->RoomsNetwork.emplace(_state->Rooms, _state->Host.RoomsPort);
}

std::string BackendServer::RoomsAddress() const {
    return _state->RoomsNetwork.value().Address();
}

const std::string& BackendServer::Url() const {
    return _state->Network.value().Url();
}

int BackendServer::Port() const {
    return _state->Network.value().Port();
}

const std::string& BackendServer::ServerKey() const {
    return _state->Config.ServerKey;
}

void BackendServer::AddOverride(std::string_view userId, std::string_view key, const std::string& json) {
    Call call(_state->Shared);
    Overrides::Add(call, userId, key, json);
    call.Commit();
}

} // namespace Corvel::Server

#include "server/BackendServer.h"

#include "server/Services.h"
#include "server/core/Files.h"
#include "server/core/Listener.h"
#include "server/core/Router.h"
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

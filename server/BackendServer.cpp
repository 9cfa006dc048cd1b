/*
 * Builds the game's backend out of one data folder and answers calls and room sign-ins from it.
 * One State holds everything, each member made from those declared before it. The constructor
 * loads the settings, certificate and database, checks the secrets, registers the services and
 * commits a pass over stored identities and codes. Listen then opens the rooms' port and after it
 * the calls' port, so Url, Port and JoinLink have to wait for it. Calls and room sign-ins share
 * one Resources and one Standing. A shared database goes without the folder's backups, and brings
 * in the book of room homes.
 */
#include "server/BackendServer.h"

#include "engine/net/Tls.h"
#include "server/Services.h"
#include "server/accounts/EmailCodes.h"
#include "server/accounts/Identities.h"
#include "server/accounts/Mailer.h"
#include "server/core/Addresses.h"
#include "server/core/Backups.h"
#include "server/core/Certificate.h"
#include "server/core/Crypto.h"
#include "server/core/Files.h"
#include "server/core/Listener.h"
#include "server/core/Recovery.h"
#include "server/core/Router.h"
#include "server/core/SessionTokens.h"
#include "server/core/Standing.h"
#include "server/core/WhoGivesWay.h"
#include "server/rooms/RoomHomes.h"
#include "server/rooms/RoomHub.h"
#include "server/rooms/RoomListener.h"
#include "server/social/PresenceBoard.h"
#include "server/storage/Overrides.h"
#include "utils/BuildInfo.h"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>

namespace Corvel::Server {
namespace {

/// The placeholder that invitation links carried before they named their server.
constexpr std::string_view UnsetInviteHost = "corvel.invalid";

// RoomsHost is filled first, because the wildcard check reads both hosts. With only Host given, as
// "lan", all three become "lan"; a wildcard in either host throws unless PublicHost was given.
Options Completed(Options options) {
    if (options.RoomsHost.empty()) {
        options.RoomsHost = options.Host;
    }
    if (options.PublicHost.empty()) {
        if (IsWildcard(options.Host) || IsWildcard(options.RoomsHost)) {
            throw std::runtime_error(
                "A server that listens on every address needs --public-host: the name or address that players reach "
                "it at.");
        }
        options.PublicHost = options.Host;
    }
    return options;
}

Settings LoadSettings(const Options& host) {
    const auto file = host.DataFolder / "server.conf";
    // New secrets beside an old community would sign every one of its games out for good.
    if (!std::filesystem::exists(file) && std::filesystem::exists(host.DataFolder / "server.db")) {
        throw DamagedData(fmt::format("{} is missing, though the folder holds a community's database: new "
                                      "keys would lock out every game that knows the old ones. Restore it "
                                      "from a backup.",
                                      file.string()));
    }
    Settings settings = Settings::Load(file);
    // Host must have been through Completed, or an empty PublicHost could end up here. The change
    // stays in memory until Keep writes it.
    if (settings.InviteHost.empty() || settings.InviteHost == UnsetInviteHost) {
        settings.InviteHost = host.PublicHost;
    }
    return settings;
}

// A PostgreSQL connection string wins over the folder: it returns before any check of server.db,
// and leaves writing server.conf to the constructor.
std::unique_ptr<Database> OpenDatabase(const Options& host, Settings& settings) {
    if (!host.Database.empty()) {
        return std::make_unique<Database>(Database::Postgres{host.Database});
    }
    const auto file = host.DataFolder / "server.db";
    Backups::RequireDatabaseOf(file);
    const auto conf = host.DataFolder / "server.conf";
    // A missing file is an error only for settings that already belong to a community. A fresh
    // folder passes, and so does one whose operator asked for a new community.
    if (!std::filesystem::exists(file) && settings.HasCommunity && !host.NewCommunity) {
        throw DamagedData(fmt::format(
            "{} is missing, and {} holds none of its backups, though {} belongs to a community. The server will not "
            "start a new, empty community in its place, which would greet every player with a new account: put "
            "server.db back from your own copy, or start corvel-server with --new-community to begin anew.",
            file.string(), Backups::FolderOf(file).string(), conf.string()));
    }
    // A new folder's settings are written before its database, so that no database is ever without them.
    if (!std::filesystem::exists(conf)) {
        // False, because no database stands beside the file yet; the constructor's Keep notes it
        // once the start has succeeded.
        settings.Keep(conf, false);
    }
    return std::make_unique<Database>(file);
}

/// Every name that the server may be reached at, for the certificate that it makes itself.
std::vector<std::string> NamesOf(const Options& host) {
    std::vector<std::string> names{host.PublicHost, "localhost", "127.0.0.1", "::1"};
    // The search covers names added by this loop too: with PublicHost "play" and both other hosts
    // "lan", "lan" is added once, making five names. Wildcards are left out, as nobody can reach a
    // server by one.
    for (const auto& each : {host.Host, host.RoomsHost}) {
        if (!IsWildcard(each) && std::ranges::find(names, each) == names.end()) {
            names.push_back(each);
        }
    }
    return names;
}

} // namespace

// The order of the members is a rule: initialisers read earlier members, and destruction runs
// backwards, so both listeners end before the router, database and settings they work on. The
// rooms' callback captures this, so a State must stay where it was made.
struct BackendServer::State {
    explicit State(Options options) : Host(Completed(std::move(options))) {}

    Options Host;
    Settings Config = LoadSettings(Host);
    Certificate Identity = Certificate::Load(Host, NamesOf(Host));
    Tls::ServerContext RoomsTls{Identity.CertificatePem, Identity.KeyPem};
    std::unique_ptr<Database> Db = OpenDatabase(Host, Config);
    /// Of the data folder's own database: PostgreSQL's are its operator's, with its own tools.
    std::optional<Backups> Copies =
        Db->IsShared()
            ? std::nullopt
            : std::make_optional<Backups>(Host.DataFolder / "server.db", Host.DataFolder / "backups",
                                          Backups::Schedule{.Hours = Config.BackupHours, .Kept = Config.BackupsKept});
    PresenceBoard Presence{Db->IsShared() ? Db.get() : nullptr};
    Standing Standings;
    Resources Shared{Host, Config, *Db, Presence, Standings};
    Router Routes{Shared};
    std::optional<Listener> Network;
    RoomHub Rooms{Host.RoomsRegion,
                  [this](const std::string& userId, const std::string& token, const std::string& source) {
                      return StandingOfSession(userId, token, source);
                  },
                  Host.RoomsClock, Db->IsShared() ? RoomHomes::Book(Shared, Identity.Fingerprint) : RoomHub::HomeBook{},
                  Host.MostRooms.value_or(RoomHub::MostRooms)};
    std::optional<RoomListener> RoomsNetwork;

    /// A room sign-in's session, checked as a call's is: the account's standing, which its source's network earns.
    std::optional<Standing::Level> StandingOfSession(const std::string& userId, const std::string& token,
                                                     const std::string& source) {
        try {
            Call call(Shared, Intent::Read);
            const auto owner = UserOfToken(call, TokenUse::Session, token);
            // A valid token is not enough: it must belong to the user that the sign-in names, or
            // one player could enter as another.
            if (!owner || *owner != userId) {
                return std::nullopt;
            }
            return Standings.Verified(userId, source, [&call, &userId] { return Standing::LevelOfUser(call, userId); });
        } catch (const std::exception&) {
            // A failure while checking, such as one from the database, gives the same empty answer
            // as a bad session instead of escaping into the rooms' code.
            return std::nullopt;
        }
    }
};

BackendServer::BackendServer(Options options) {
    // Comes before State, whose members read and write files in this folder, and before options is
    // moved from.
    CreatePrivateFolder(options.DataFolder);
    _state = std::make_unique<State>(std::move(options));
    // Servers that share a database must share their secrets too, and a server's own must keep its own.
    const auto conf = _state->Host.DataFolder / "server.conf";
    RequireTheCommunitysSecret(*_state->Db, _state->Config, conf);
    // Only now that the start is sure: what Load added, and the note that a community's database is beside the file.
    _state->Config.Keep(conf, !_state->Db->IsShared());
    for (const auto add :
         {AddSessionService, AddAccountService, AddPushService, AddStorageService, AddSyncedStorageService,
          AddProfileService, AddFriendsService, AddRoomInvitesService, AddLeaderboardService}) {
        add(_state->Routes);
    }
    // Both steps share one call and one commit, and run on each start before Listen, so no request
    // is answered ahead of them.
    Call call(_state->Shared);
    Identities::KeyPlainDigests(call);
    EmailCodes::ForgetPlainAddresses(call);
    call.Commit();
}

// Defined here because the header only declares State, and unique_ptr needs the whole type to
// delete it.
BackendServer::~BackendServer() = default;

void BackendServer::Listen() {
    auto& host = _state->Host;
    // The rooms' listener comes first because its port is part of RoomsAddress, which is read from
    // the listener itself and not from the options.
    _state->RoomsNetwork.emplace(_state->Rooms, host.RoomsHost, host.RoomsPort, _state->RoomsTls,
                                 RoomListener::Bounds{.WaitingPerAddress = _state->Config.RoomsWaitingPerAddress},
                                 &_state->Standings);
    // Before the first call can read it.
    host.RoomsAddress = fmt::format("{}:{}", HostPart(host.PublicHost), _state->RoomsNetwork->Port());
    _state->Rooms.OpenHomes();
    _state->Network.emplace(host, _state->Config, _state->Identity, _state->Routes);
    if (_state->Db->IsShared()) {
        RoomHomes::Claim(_state->Shared);
    }
    if (_state->Copies) {
        _state->Copies->Start();
    }
}

std::string BackendServer::RoomsAddress() const {
    return _state->Host.RoomsAddress;
}

const Standing& BackendServer::Standings() const {
    return _state->Standings;
}

Standing& BackendServer::Standings() {
    return _state->Standings;
}

const std::string& BackendServer::Fingerprint() const {
    return _state->Identity.Fingerprint;
}

std::string BackendServer::JoinLink() const {
    // Needs Listen to have run, for the port. PublicHost "play.example", port 7000, key "k" and
    // pin "p" end the link in "server?address=play.example:7000&key=k&pin=p".
    return fmt::format("{}://server?address={}:{}&key={}&pin={}", BuildInfo::ApplicationId,
                       HostPart(_state->Host.PublicHost), Port(), _state->Config.ServerKey, Fingerprint());
}

// Before Listen has made the listener, value() throws std::bad_optional_access, here and in Port.
const std::string& BackendServer::Url() const {
    return _state->Network.value().Url();
}

int BackendServer::Port() const {
    return _state->Network.value().Port();
}

const std::string& BackendServer::ServerKey() const {
    return _state->Config.ServerKey;
}

// Opens a call of its own, outside any player's request, so it has to commit the override itself.
void BackendServer::AddOverride(std::string_view userId, std::string_view key, const std::string& json) {
    Call call(_state->Shared);
    Overrides::Add(call, userId, key, json);
    call.Commit();
}

std::string BackendServer::UpdateNote() const {
    return _state->Config.UpdateNote();
}

std::string BackendServer::MailNote() const {
    if (Mailer::HasRelay(_state->Config)) {
        return "codes are mailed through the relay that server.conf names";
    }
    const auto outbox = EmailCodes::OutboxFile(_state->Host.DataFolder, "").parent_path();
    return fmt::format("no mail relay is set (smtp_url in server.conf), so codes are kept in {}, readable by this user "
                       "alone",
                       outbox.string());
}

} // namespace Corvel::Server

#include "server/support/TestServer.h"

#include "engine/runtime/Time.h"
#include "server/BackendServer.h"
#include "server/accounts/EmailCodes.h"
#include "server/core/Crypto.h"
#include "server/core/Database.h"
#include "server/core/Files.h"
#include "server/core/Settings.h"
#include "server/support/BareClient.h"
#include "server/support/TestPostgres.h"
#include "wire/Rpc.h"
#include "wire/account.pb.h"
#include "wire/profile.pb.h"

#include <fmt/format.h>

#include <ctime>

namespace Corvel::Server {
namespace {

std::optional<std::string> VerifyCredential(std::string_view credential) {
    constexpr std::string_view Prefix = "valid:";
    return credential.starts_with(Prefix) ? std::optional(std::string(credential.substr(Prefix.size()))) : std::nullopt;
}

} // namespace

TestServer::TestServer(RoomsClock roomsClock, bool onPostgres)
    : _folder(std::filesystem::temp_directory_path() / ("corvel-server-" + Crypto::RandomUuid())),
      _now(std::time(nullptr)),
      _roomsClock(std::move(roomsClock)) {
    if (onPostgres || TestPostgres::IsChosen()) {
        std::string whyNot;
        auto* cluster = TestPostgres::Shared(whyNot);
        if (!cluster) {
            throw std::runtime_error("No PostgreSQL for the tests: " + whyNot);
        }
        _database = cluster->NewDatabase();
    }
    Start();
}

TestServer::TestServer(const TestServer& community, Joining)
    : _folder(std::filesystem::temp_directory_path() / ("corvel-server-" + Crypto::RandomUuid())),
      _database(community._database),
      _now(community.Now()),
      _roomsClock(community._roomsClock) {
    CreatePrivateFolder(_folder);
    std::filesystem::copy_file(community._folder / "server.conf", _folder / "server.conf");
    Start();
}

std::unique_ptr<TestServer> TestServer::Beside() const {
    if (_database.empty()) {
        throw std::logic_error("Only servers on PostgreSQL share a community");
    }
    return std::unique_ptr<TestServer>(new TestServer(*this, Joining{}));
}

std::chrono::steady_clock::time_point TestServer::EngineTime() {
    return std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(Clock::Monotonic())));
}

TestServer::~TestServer() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

Standing& TestServer::Standings() {
    return _server->Standings();
}

void TestServer::Stop() {
    _server.reset();
}

void TestServer::Start() {
    _server = std::make_unique<BackendServer>(Options{
        .DataFolder = _folder,
        .Host = _host,
        .Port = _port.Number(),
        .RoomsPort = _roomsPort.Number(),
        .PublicHost = "127.0.0.1",
        .RoomsClock = _roomsClock,
        .MostRooms = _mostRooms,
        .Clock = [this] { return Now(); },
        .OnCall = [this](const CallRecord& call) { Record(call); },
        .VerifyPlatformCredential = VerifyCredential,
        .Database = _database,
    });
    _server->Listen();
    _url = _server->Url();
    _key = _server->ServerKey();
    _roomsAddress = _server->RoomsAddress();
    _fingerprint = _server->Fingerprint();
}

TestServer::DeviceSession TestServer::SignInDevice(const std::string& deviceId) const {
    BareClient client(_url, _key);
    client.SignIn(deviceId);
    return {client.UserId, client.Token};
}

void TestServer::PingPresence(const std::string& sessionToken, const std::string& installationId) const {
    BareClient client(_url, _key);
    client.Authorization = "Bearer " + sessionToken;
    Wire::PresencePingReq request;
    request.set_status(Wire::PresenceOnline);
    request.set_installation_id_mutex(installationId);
    client.Call(Rpc::PresencePing, request);
}

std::string TestServer::StoredData() const {
    if (_database.empty()) {
        std::error_code error;
        const auto journal = _folder / "server.db-wal";
        return ReadWholeFile(_folder / "server.db") +
               (std::filesystem::exists(journal, error) ? ReadWholeFile(journal) : std::string());
    }
    std::string whyNot;
    return TestPostgres::Shared(whyNot)->Dump(_database);
}

int64_t TestServer::DataBytes() const {
    auto database = _database.empty() ? std::make_unique<Database>(_folder / "server.db")
                                      : std::make_unique<Database>(Database::Postgres{_database});
    const Transaction reading(*database, Intent::Read);
    return database->Bytes();
}

void TestServer::ExpireSessions() {
    Advance(Settings().SessionHours * 60 * 60);
}

std::filesystem::path TestServer::OutboxFile(std::string_view address) const {
    const auto secret = Settings::Load(_folder / "server.conf").DigestSecret;
    return EmailCodes::OutboxFile(_folder, Crypto::KeyedDigest(address, secret));
}

std::string TestServer::EmailCode(std::string_view address) const {
    constexpr std::string_view Label = "Code: ";
    const auto message = ReadWholeFile(OutboxFile(address));
    const auto start = message.find(Label) + Label.size();
    return message.substr(start, message.find('\n', start) - start);
}

void TestServer::LinkAddress(const BareClient& client, std::string_view address, std::string_view password) const {
    Wire::LinkEmailRequestCodeReq ask;
    ask.set_email(std::string(address));
    client.Call(Rpc::LinkEmailRequestCode, ask);
    Wire::LinkEmailReq link;
    link.set_email(std::string(address));
    link.set_password(std::string(password));
    link.set_code(EmailCode(address));
    client.Call(Rpc::LinkEmail, link);
}

void TestServer::AddOverride(std::string_view userId, std::string_view key, const std::string& json) {
    _server->AddOverride(userId, key, json);
}

int TestServer::Calls(std::string_view path) const {
    const std::lock_guard lock(_mutex);
    const auto found = _calls.find(path);
    return found == _calls.end() ? 0 : found->second;
}

std::string TestServer::Log() const {
    const std::lock_guard lock(_mutex);
    return _log;
}

void TestServer::Record(const CallRecord& call) {
    const std::lock_guard lock(_mutex);
    ++_calls[std::string(call.Method)];
    if (call.Code != StatusCode::Ok) {
        _log += fmt::format("{} {} {}\n", call.Method, static_cast<int>(call.Code), call.Detail);
    }
}

} // namespace Corvel::Server

#include "backend/client/package/ServerChoice.h"

#include "backend/client/package/NakamaSettingsAsset.h"
#include "backend/client/transport/KnownServers.h"
#include "engine/data/Preferences.h"
#include "engine/net/ServerProbe.h"
#include "engine/runtime/UntilShutdown.h"

#include <utility>

namespace Corvel::Backend {
namespace {

constexpr const char* AddressKey = "corvel.server.address";
constexpr const char* KeyKey = "corvel.server.key";
constexpr const char* FingerprintKey = "corvel.server.pin";

/// As the settings stood before the choice first took their place in this run.
struct OwnServer {
    std::optional<bool> HasServer;
    std::optional<ServerChoice::Server> Server;
};

} // namespace

std::optional<ServerChoice::Server> ServerChoice::Chosen() {
    Server server{.Address = Preferences::GetString(AddressKey),
                  .Key = Preferences::GetString(KeyKey),
                  .Fingerprint = Preferences::GetString(FingerprintKey)};
    return server.Address.empty() || server.Key.empty() ? std::nullopt : std::optional(server);
}

void ServerChoice::Choose(const Server& server) {
    Preferences::SetString(AddressKey, server.Address);
    Preferences::SetString(KeyKey, server.Key);
    Preferences::SetString(FingerprintKey, server.Fingerprint);
    if (!server.Fingerprint.empty()) {
        KnownServers::KeepPin(server.Address, server.Fingerprint);
    }
    Preferences::Save();
}

Task<bool> ServerChoice::AnswersAsync(Server server) {
    return ServerProbe::AnswersAsync(std::move(server.Address), AnswerTime);
}

void ServerChoice::Clear() {
    for (const char* key : {AddressKey, KeyKey, FingerprintKey}) {
        Preferences::DeleteKey(key);
    }
    Preferences::Save();
}

void ServerChoice::Apply(NakamaSettingsAsset& settings) {
    auto& own = Engine::UntilShutdown<OwnServer>();
    if (!own.HasServer) {
        const auto active = settings.EnvironmentDefinition();
        own.HasServer = !active.IsEmpty();
        if (!active.IsEmpty()) {
            own.Server = Server{.Address = KnownServers::TargetOf(active.host),
                                .Key = active.serverKey,
                                .Fingerprint = active.fingerprint};
        }
    }
    const auto chosen = Chosen();
    if (!chosen) {
        return;
    }
    // Both built-in environments, since the game picks one of them after the start.
    settings.DevServer = {
        .host = "https://" + chosen->Address, .serverKey = chosen->Key, .fingerprint = chosen->Fingerprint};
    settings.ProdServer = settings.DevServer;
}

bool ServerChoice::HasOwnServer() {
    return Engine::UntilShutdown<OwnServer>().HasServer.value_or(false);
}

std::optional<ServerChoice::Server> ServerChoice::Own() {
    return Engine::UntilShutdown<OwnServer>().Server;
}

std::optional<ServerChoice::Server> ServerChoice::Current() {
    const NakamaSettingsAsset* settings = NakamaSettingsAsset::Load();
    if (!settings) {
        return std::nullopt;
    }
    const auto active = settings->EnvironmentDefinition();
    if (active.IsEmpty()) {
        return std::nullopt;
    }
    const std::string address = KnownServers::TargetOf(active.host);
    return Server{.Address = address, .Key = active.serverKey, .Fingerprint = KnownServers::Pin(address).value_or("")};
}

} // namespace Corvel::Backend

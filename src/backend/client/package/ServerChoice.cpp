/*
 * Keeps the server that the player picked in the preferences and puts it in place of the built-in
 * ones in the settings. Choose and Clear change only what is stored; Apply carries it into the
 * settings of the run, after noting which server they named before. Own and HasOwnServer answer
 * from that note, and Current from the settings as they now stand. AnswersAsync tries a server
 * without storing anything.
 */
#include "backend/client/package/ServerChoice.h"

#include "backend/client/adapters/WireEnum.h"
#include "backend/client/package/NakamaSettingsAsset.h"
#include "backend/client/records/MobilePlatform.h"
#include "backend/client/transport/CallMetadata.h"
#include "backend/client/transport/KnownServers.h"
#include "engine/data/Preferences.h"
#include "engine/data/codec/Encoding.h"
#include "engine/net/ServerProbe.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/UntilShutdown.h"
#include "wire/Rpc.h"
#include "wire/session.pb.h"

#include <cstdint>
#include <utility>

namespace Corvel::Backend {
namespace {

constexpr const char* AddressKey = "corvel.server.address";
constexpr const char* KeyKey = "corvel.server.key";
constexpr const char* FingerprintKey = "corvel.server.pin";

/// As the settings stood before the choice first took their place in this run.
struct OwnServer {
    // Empty until Apply has looked; after that, false means that it looked and found no complete
    // server. Server alone could not tell these two apart.
    std::optional<bool> HasServer;
    std::optional<ServerChoice::Server> Server;
};

/// A gRPC message as it goes on the wire: uncompressed, its length in four bytes, most significant first.
std::string Framed(const std::string& message) {
    constexpr int ByteBits = 8;
    constexpr int LengthBytes = 4;
    // The leading zero byte is the flag for an uncompressed message.
    std::string framed(1, '\0');
    const auto length = static_cast<std::uint32_t>(message.size());
    // For a message of 300 bytes the shifts by 24, 16, 8 and 0 give 00 00 01 2C, so the frame is
    // 305 bytes long.
    for (int at = LengthBytes - 1; at >= 0; --at) {
        framed += static_cast<char>((length >> (at * ByteBits)) & 0xFFu);
    }
    return framed + message;
}

/// The call that the game makes first on a server, before it signs in: whether this version may play there.
ServerQuestion UpdateCheckOn(ServerChoice::Server server) {
    Wire::UpdateCheckRequest request;
    request.set_platform(ToWire<Wire::MobilePlatform>(WirePlatform, "platform"));
    request.set_current_version(Application::Version);
    return {.Address = std::move(server.Address),
            .Pin = server.Fingerprint.empty() ? std::nullopt : std::optional(std::move(server.Fingerprint)),
            .Path = std::string(Rpc::UpdateCheck.Path),
            .Headers = {{"content-type", "application/grpc"},
                        {"te", "trailers"},
                        {CallMetadata::Authorization, "Basic " + Encoding::ToBase64(server.Key + ":")},
                        {"version", Application::Version},
                        {"platform", WirePlatformName}},
            .Body = Framed(request.SerializeAsString())};
}

} // namespace

std::optional<ServerChoice::Server> ServerChoice::Chosen() {
    Server server{.Address = Preferences::GetString(AddressKey),
                  .Key = Preferences::GetString(KeyKey),
                  .Fingerprint = Preferences::GetString(FingerprintKey)};
    // A choice needs both address and key; the fingerprint may be missing.
    return server.Address.empty() || server.Key.empty() ? std::nullopt : std::optional(server);
}

void ServerChoice::Choose(const Server& server) {
    Preferences::SetString(AddressKey, server.Address);
    Preferences::SetString(KeyKey, server.Key);
    Preferences::SetString(FingerprintKey, server.Fingerprint);
    if (!server.Fingerprint.empty()) {
        // Current reads the pin from KnownServers and not from the preferences, so it has to be
        // kept there as well.
        KnownServers::KeepPin(server.Address, server.Fingerprint);
    }
    Preferences::Save();
}

Task<bool> ServerChoice::AnswersAsync(Server server) {
    return ServerProbe::AnswersAsync(UpdateCheckOn(std::move(server)), AnswerTime);
}

// Settings that Apply has already filled keep the chosen server, and a pin given to KnownServers
// stays there.
void ServerChoice::Clear() {
    for (const char* key : {AddressKey, KeyKey, FingerprintKey}) {
        Preferences::DeleteKey(key);
    }
    Preferences::Save();
}

void ServerChoice::Apply(NakamaSettingsAsset& settings) {
    auto& own = Engine::UntilShutdown<OwnServer>();
    // Only the first call of a run may take this note. At a second one the settings may already
    // hold the choice, which would then pass for the game's own server. It is taken before the
    // early return below, so that Own also answers when nothing was chosen.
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
    // ApplyProcessEnvironment writes the same two fields, so with a host set it would replace the
    // choice if it ran after this.
    settings.ProdServer = settings.DevServer;
}

bool ServerChoice::HasOwnServer() {
    // Also false before the first Apply.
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
    // The fingerprint is the one that KnownServers holds for this address, whatever the settings
    // say; it is empty when none is held.
    return Server{.Address = address, .Key = active.serverKey, .Fingerprint = KnownServers::Pin(address).value_or("")};
}

} // namespace Corvel::Backend

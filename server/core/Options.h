#pragma once

#include "server/core/Status.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Server {

/// How a call ended, for the log. It holds nothing that the client sent, apart from a known method's path.
struct CallRecord {
    std::string_view Method;
    StatusCode Code;
    std::string_view Detail;

    /// Whether the server failed to do what it should, rather than refused what the caller may not do: a wrong key,
    /// another account's data or a full store is the caller's answer, not the server's fault.
    bool Failed() const {
        return Code == StatusCode::Internal || Code == StatusCode::Unavailable || Code == StatusCode::DataLoss;
    }
};

/// Where a server runs, and its ties to the world outside. The functions are called on its worker threads.
struct Options {
    std::filesystem::path DataFolder;
    /// Where the backend listens: loopback unless told otherwise.
    std::string Host = "127.0.0.1";
    /// 0 takes any free port.
    int Port = 0;
    /// PEM files of a certificate and its key; without them the server makes its own at its first start.
    std::filesystem::path TlsCertificate;
    std::filesystem::path TlsKey;
    /// Where the realtime rooms of party play listen; the backend's host when empty. Port 0 takes any free one.
    std::string RoomsHost;
    int RoomsPort = 0;
    /// The name or address that players reach the server at, in its links and in what it tells games; the backend's
    /// host when empty. Required when the server listens on every address.
    std::string PublicHost;
    /// Where players reach the rooms, "PUBLIC-HOST:PORT"; the server fills it in once they listen.
    std::string RoomsAddress;
    /// The one region that the rooms serve.
    std::string RoomsRegion = "us";
    /// What the rooms time kept seats, empty rooms and the matches' relays by; the steady clock when not set.
    std::function<std::chrono::steady_clock::time_point()> RoomsClock;
    /// The rooms held in all, whoever made them; `RoomHub::MostRooms` when not set.
    std::optional<std::size_t> MostRooms;

    /// Unix seconds; the system's clock when not set.
    std::function<int64_t()> Clock;
    std::function<void(const CallRecord&)> OnCall;
    /// Asks the platform's sign-in service whose token or code this is. Without it, platform sign-in is refused.
    std::function<std::optional<std::string>(std::string_view credential)> VerifyPlatformCredential;
    /// A PostgreSQL database that other servers of the community may share, "postgresql://..."; when empty, the data
    /// folder's own server.db.
    std::string Database;
    /// Starts a new, empty community where server.conf belongs to one whose server.db and backups are both gone;
    /// without it such a start is refused.
    bool NewCommunity = false;
};

} // namespace Corvel::Server

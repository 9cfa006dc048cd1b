#include "online/lockstep/core/Diagnostics.h"
#include "server/BackendServer.h"
#include "server/core/Descriptors.h"
#include "server/core/FailureLog.h"
#include "server/core/Recovery.h"
#include "server/core/Status.h"
#include "server/sdk/SdkServices.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <malloc.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvel::Server {
namespace {

constexpr int DefaultPort = 7349;
constexpr int UnsetPort = -1;
constexpr const char* Usage =
    R"(usage: corvel-server --data DIR [--host ADDRESS] [--port N] [--rooms-host ADDRESS] [--rooms-port N]
                     [--public-host NAME] [--sdk-port N] [--tls CERT.pem KEY.pem] [--database URL] [--attached]
                     [--save-folder DIR] [--new-community]
       corvel-server --data DIR --override USER KEY JSON
       corvel-server --data DIR --recover

  --host         where the backend listens; 127.0.0.1 by default, 0.0.0.0 for every IPv4 address, :: for all
  --rooms-host   where the party rooms listen; the backend's host by default
  --rooms-port   the rooms' port; by default the one after the backend's
  --public-host  the name or address that players reach the server at; needed with 0.0.0.0 or ::
  --sdk-port     where the SDK's privacy, analytics and remote configuration services are served, on loopback only;
                 by default any free port
  --tls          a certificate and its key; without them the server makes its own at its first start
  --database     a PostgreSQL database, postgresql://USER@HOST/NAME, that several servers of one community may share;
                 by default the data folder's server.db
  --save-folder  where the game that started the server keeps its save, which the help page names
  --attached     print the address, the server key, the rooms' address, the certificate's fingerprint and the SDK's
                 address on one line, and stop when standard input closes
  --new-community  start a new, empty community where server.conf belongs to one whose server.db and backups are
                 both gone; without it the server refuses to
  --override     correct one of a user's synced objects, and exit
  --recover      copy what can still be read of a damaged database into a new one, keep the damaged file aside, say
                 what was lost, and exit; the server then starts on the new one. A missing database is replaced by its
                 latest sound backup, and accounts found by another digest_secret are found by server.conf's)";

struct CommandLine {
    Options Host{.Port = DefaultPort};
    bool Attached = false;
    bool Recover = false;
    int SdkPort = 0;
    std::string SaveFolder;
    std::span<char*> Override;
};

std::span<char*> Take(std::span<char*>& arguments, size_t count) {
    if (arguments.size() < count) {
        throw std::invalid_argument(Usage);
    }
    const auto taken = arguments.first(count);
    arguments = arguments.subspan(count);
    return taken;
}

uint16_t ParsePort(std::string_view text) {
    uint16_t port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument(Usage);
    }
    return port;
}

CommandLine Parse(std::span<char*> arguments) {
    CommandLine command;
    command.Host.RoomsPort = UnsetPort;
    while (!arguments.empty()) {
        const std::string_view name = Take(arguments, 1)[0];
        if (name == "--data") {
            command.Host.DataFolder = Take(arguments, 1)[0];
        } else if (name == "--host") {
            command.Host.Host = Take(arguments, 1)[0];
        } else if (name == "--port") {
            command.Host.Port = ParsePort(Take(arguments, 1)[0]);
        } else if (name == "--rooms-host") {
            command.Host.RoomsHost = Take(arguments, 1)[0];
        } else if (name == "--public-host") {
            command.Host.PublicHost = Take(arguments, 1)[0];
        } else if (name == "--rooms-port") {
            command.Host.RoomsPort = ParsePort(Take(arguments, 1)[0]);
        } else if (name == "--sdk-port") {
            command.SdkPort = ParsePort(Take(arguments, 1)[0]);
        } else if (name == "--tls") {
            command.Host.TlsCertificate = Take(arguments, 1)[0];
            command.Host.TlsKey = Take(arguments, 1)[0];
        } else if (name == "--database") {
            command.Host.Database = Take(arguments, 1)[0];
        } else if (name == "--save-folder") {
            command.SaveFolder = Take(arguments, 1)[0];
        } else if (name == "--attached") {
            command.Attached = true;
        } else if (name == "--new-community") {
            command.Host.NewCommunity = true;
        } else if (name == "--recover") {
            command.Recover = true;
        } else if (name == "--override") {
            command.Override = Take(arguments, 3);
        } else {
            throw std::invalid_argument(Usage);
        }
    }
    if (command.Host.DataFolder.empty()) {
        throw std::invalid_argument(Usage);
    }
    if (command.Host.RoomsPort == UnsetPort) {
        // Beside the backend's port; any free one when that is any free one.
        command.Host.RoomsPort = command.Host.Port == 0 ? 0 : command.Host.Port + 1;
    }
    return command;
}

/// The party matches' relays say in the operator's log when and why each match starts, stamped with the time of day
/// so that a player's account of a match can be matched to its lines.
void RouteSimulationLog() {
    using Lockstep::SimulationLog::Severity;
    Lockstep::SimulationLog::SetSink([](Severity severity, std::string_view message) {
        constexpr const char* Labels[] = {"", "warning: ", "error: "};
        const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
        const auto line =
            fmt::format("corvel-server: {:%H:%M:%S} {}{}\n", now, Labels[static_cast<int>(severity)], message);
        std::fputs(line.c_str(), stderr);
    });
}

/// Lives exactly as long as the holder of its standard input, so that a game's last save still finds it.
void ServeAttached(BackendServer& server, SdkServices& sdk) {
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    server.Listen();
    sdk.Listen();
    fmt::print("{} {} {} {} {}\n", server.Url(), server.ServerKey(), server.RoomsAddress(), server.Fingerprint(),
               sdk.Url());
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
}

void ServeUntilSignalled(BackendServer& server, SdkServices& sdk) {
    // Blocked before any thread starts, so that all inherit the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    server.Listen();
    sdk.Listen();
    fmt::print(stderr,
               "corvel-server: listening on {}, rooms on {}, the SDK's services on {}, certificate fingerprint {}\n",
               server.Url(), server.RoomsAddress(), sdk.Url(), server.Fingerprint());
    fmt::print(stderr, "Players join with this address, pasted into the game's settings or opened as a link:\n{}\n",
               server.JoinLink());
    int received = 0;
    sigwait(&signals, &received);
}

void Run(CommandLine command) {
    std::signal(SIGPIPE, SIG_IGN);
    // A write past the user's limit of file size fails as a full disk does, which the database rolls back.
    std::signal(SIGXFSZ, SIG_IGN);
    // Each connection costs an open file, and the common default soft limits are far below what a server holds.
    Descriptors::RaiseLimit();
    // The operator's log holds the server's faults, each kind once a minute; what the server refused, the caller was
    // told.
    auto failures =
        std::make_shared<FailureLog>([](std::string_view line) { std::fwrite(line.data(), 1, line.size(), stderr); });
    command.Host.OnCall = [failures](const CallRecord& call) { failures->Record(call); };
    FailureLog::RouteProtocolLibrary([](std::string_view line) { std::fwrite(line.data(), 1, line.size(), stderr); });
    RouteSimulationLog();
    if (command.Recover) {
        fmt::print(stderr, "{}", Recover(command.Host.DataFolder / "server.db").Text());
        return;
    }
    BackendServer server(command.Host);
    if (!command.Override.empty()) {
        server.AddOverride(command.Override[0], command.Override[1], command.Override[2]);
        return;
    }
    SdkServices sdk({.DataFolder = command.Host.DataFolder,
                     .Port = command.SdkPort,
                     .SaveFolder = command.SaveFolder,
                     .Standings = &server.Standings()});
    fmt::print(stderr, "corvel-server: {}.\n", server.MailNote());
    if (const std::string note = server.UpdateNote(); !note.empty()) {
        fmt::print(stderr, "corvel-server: {}\n", note);
    }
    if (command.Attached) {
        ServeAttached(server, sdk);
    } else {
        ServeUntilSignalled(server, sdk);
    }
}

} // namespace
} // namespace Corvel::Server

int main(int count, char** arguments) {
    // Told apart, so that whoever started the server can say that its data needs the operator.
    constexpr int DamagedDataStatus = 3;
    // Data of a newer server, which a game that came with an older one tells its player apart.
    constexpr int NewerDataStatus = 4;
    // A disk too full to open the database on, which is the host's to free and no damage to the data.
    constexpr int FullDiskStatus = 5;
    // The server runs dozens of threads, and the C library would give most of them a heap of their own, which keeps the
    // pages of a burst (a flood of large packets, a member that reads nothing) long after they are freed: a few heaps
    // shared by all keep its memory at its working size.
    constexpr int SharedHeaps = 4;
    mallopt(M_ARENA_MAX, SharedHeaps);
    try {
        Corvel::Server::Run(Corvel::Server::Parse(std::span(arguments, count).subspan(1)));
        return 0;
    } catch (const Corvel::Server::DamagedData& error) {
        fmt::print(stderr, "{}\n", error.what());
        return DamagedDataStatus;
    } catch (const Corvel::Server::NewerData& error) {
        fmt::print(stderr, "{}\n", error.what());
        return NewerDataStatus;
    } catch (const Corvel::Server::FullDisk& error) {
        fmt::print(stderr, "{}\n", error.what());
        return FullDiskStatus;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}

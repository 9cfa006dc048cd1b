#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Corvel::Server {

/// The server's binary, started as ./play starts it, on the data folder's server.db or on a PostgreSQL database, its
/// log in the file given or in the test's own; with a limit of open files when one is given, "SOFT:HARD" or one number
/// for both, and any more arguments given.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& data, const std::string& database = {},
                           const std::filesystem::path& log = {}, const std::string& openFiles = {},
                           const std::vector<std::string>& more = {}) {
        const auto server = std::filesystem::read_symlink("/proc/self/exe").replace_filename("corvel-server");
        const std::string limit = "--nofile=" + openFiles;
        const std::filesystem::path program = openFiles.empty() ? server : "/usr/bin/prlimit";
        std::vector<const char*> arguments{program.c_str()};
        if (!openFiles.empty()) {
            arguments.insert(arguments.end(), {limit.c_str(), server.c_str()});
        }
        arguments.insert(arguments.end(), {"--data", data.c_str(), "--port", "0", "--attached"});
        if (!database.empty()) {
            arguments.insert(arguments.end(), {"--database", database.c_str()});
        }
        for (const auto& argument : more) {
            arguments.push_back(argument.c_str());
        }
        arguments.push_back(nullptr);
        int ends[2] = {};
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        if (!log.empty()) {
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
        const int error =
            posix_spawn(&_id, program.c_str(), &actions, nullptr, const_cast<char**>(arguments.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        _socket = ends[0];
        if (error != 0) {
            throw std::runtime_error("Cannot start " + program.string());
        }
        Url = ReadWord();
        Key = ReadWord();
        RoomsAddress = ReadWord();
        Fingerprint = ReadWord();
        SdkUrl = ReadWord();
    }

    ~ServerProcess() {
        close(_socket);
        int status = 0;
        waitpid(_id, &status, 0);
        EXPECT_EQ(status, _killed ? SIGKILL : 0);
    }

    void Kill() {
        _killed = true;
        kill(_id, SIGKILL);
    }

    pid_t Id() const { return _id; }

    /// The CPU time that it has taken, in the system's ticks (`_SC_CLK_TCK` a second).
    long CpuTicks() const {
        std::ifstream stat("/proc/" + std::to_string(_id) + "/stat");
        const std::string text((std::istreambuf_iterator<char>(stat)), {});
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long ticks = 0;
        // The user and system times are the 12th and 13th fields after the name.
        for (int index = 1; index <= 13 && fields >> field; ++index) {
            if (index >= 12) {
                ticks += std::stol(field);
            }
        }
        return ticks;
    }

    /// The memory that it holds now, and the most that it ever held, in KiB.
    long ResidentKib() const { return Status("VmRSS:"); }
    long PeakKib() const { return Status("VmHWM:"); }

    std::string Url;
    std::string Key;
    std::string RoomsAddress;
    std::string Fingerprint;
    /// The SDK's services, `http://127.0.0.1:PORT`.
    std::string SdkUrl;

private:
    long Status(std::string_view field) const {
        std::ifstream status("/proc/" + std::to_string(_id) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with(field)) {
                return std::stol(line.substr(field.size()));
            }
        }
        return -1;
    }

    std::string ReadWord() const {
        std::string word;
        for (char c = 0; read(_socket, &c, 1) == 1 && c > ' ';) {
            word += c;
        }
        return word;
    }

    pid_t _id = 0;
    int _socket = -1;
    bool _killed = false;
};

/// A server process on a data folder of its own in the temporary folder, gone with it; `settings` are lines of its
/// server.conf, the rest of which it makes itself.
struct ServedProcess {
    explicit ServedProcess(const std::string& openFiles = {}, const std::vector<std::string>& more = {},
                           const std::string& settings = {})
        : Folder(std::filesystem::temp_directory_path() /
                 ("corvel-served-" + std::to_string(getpid()) + "-" + std::to_string(Count()++))),
          Process(Prepared(Folder, settings), {}, Folder / "server.log", openFiles, more) {}

    /// Listening on every address, IPv6 and IPv4, for clients from other loopback networks such as `LoopbackIpv6`'s.
    static std::vector<std::string> EveryAddress() { return {"--host", "::", "--public-host", "127.0.0.1"}; }
    ~ServedProcess() {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }

    int Port() const { return std::stoi(Process.Url.substr(Process.Url.rfind(':') + 1)); }
    int RoomsPort() const { return std::stoi(Process.RoomsAddress.substr(Process.RoomsAddress.rfind(':') + 1)); }

    std::filesystem::path Folder;
    ServerProcess Process;

private:
    static std::filesystem::path Prepared(const std::filesystem::path& folder, const std::string& settings) {
        const auto data = folder / "server";
        std::filesystem::create_directories(data);
        if (!settings.empty()) {
            std::random_device random;
            std::string secret;
            while (secret.size() < 64) {
                secret += "0123456789abcdef"[random() % 16];
            }
            std::ofstream(data / "server.conf")
                << "server_key=" << secret.substr(0, 32) << "\ntoken_secret=" << secret << "\n"
                << settings;
        }
        return data;
    }
    static std::atomic<int>& Count() {
        static std::atomic<int> count = 0;
        return count;
    }
};

/// Looks at a server's memory every few milliseconds while it lives: whether it has grown past a cap since it began
/// to look, so that an attack can stop before it takes the machine's memory. At twice the cap it kills the server,
/// for what an attack has set going may go on growing after it stops.
class MemoryWatch {
public:
    MemoryWatch(ServerProcess& server, long capKib) : _server(server), _idle(server.ResidentKib()) {
        _thread = std::jthread([this, capKib, start = std::chrono::steady_clock::now()](std::stop_token stop) {
            while (!stop.stop_requested() && !_killed) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                const long above = _server.ResidentKib() - _idle;
                if (!_over) {
                    _seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                }
                _over = _over || above > capKib;
                if (above > 2 * capKib) {
                    _peakKib = _server.PeakKib() - _idle;
                    _killed = true;
                    _server.Kill();
                }
            }
        });
    }

    bool Over() const { return _over; }
    /// Whether it killed the server.
    bool Killed() const { return _killed; }
    /// How long it looked before the cap was passed, or so far.
    double Seconds() const { return _seconds; }
    long IdleKib() const { return _idle; }
    /// The most that it held above what it held when the watch began.
    long PeakAboveIdleKib() const { return _killed ? _peakKib.load() : _server.PeakKib() - _idle; }

private:
    ServerProcess& _server;
    long _idle;
    std::atomic<bool> _over = false;
    std::atomic<bool> _killed = false;
    std::atomic<long> _peakKib = 0;
    std::atomic<double> _seconds = 0;
    std::jthread _thread;
};

} // namespace Corvel::Server

#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Server {

/// The server's binary, started as ./play starts it, on the data folder's server.db or on a PostgreSQL database, its
/// log in the file given or in the test's own; with a limit of open files when one is given, "SOFT:HARD" or one number
/// for both.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& data, const std::string& database = {},
                           const std::filesystem::path& log = {}, const std::string& openFiles = {}) {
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

    /// The memory that it holds now, in KiB.
    long ResidentKib() const {
        std::ifstream status("/proc/" + std::to_string(_id) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmRSS:")) {
                return std::stol(line.substr(std::string_view("VmRSS:").size()));
            }
        }
        return -1;
    }

    std::string Url;
    std::string Key;
    std::string RoomsAddress;
    std::string Fingerprint;

private:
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

} // namespace Corvel::Server

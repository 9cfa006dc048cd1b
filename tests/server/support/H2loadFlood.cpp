#include "server/support/H2loadFlood.h"

#include "wire/Rpc.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace Corvel::Server {
namespace {

constexpr const char* Tool = "/usr/bin/h2load";

/// Runs the program with the arguments given, its output to the file given or dropped; its id, or 0.
pid_t Start(const std::vector<std::string>& arguments, const std::string& output = "/dev/null") {
    std::vector<char*> argv;
    for (const auto& each : arguments) {
        argv.push_back(const_cast<char*>(each.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t id = 0;
    const int error = posix_spawnp(&id, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? id : 0;
}

bool Ran(const std::vector<std::string>& arguments) {
    const pid_t id = Start(arguments);
    int status = 0;
    return id > 0 && waitpid(id, &status, 0) == id && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::filesystem::path Scratch() {
    return std::filesystem::temp_directory_path() / fmt::format("corvel-h2load-{}", getpid());
}

} // namespace

LoopbackSources::LoopbackSources(int count) {
    for (int at = 1; at <= count; ++at) {
        const auto address = fmt::format("127.0.2.{}", at);
        if (!Ran({"ip", "route", "replace", "local", address + "/32", "dev", "lo", "src", address, "table", "local"})) {
            break;
        }
        _addresses.push_back(address);
    }
    if (static_cast<int>(_addresses.size()) < count) {
        Remove();
    }
}

LoopbackSources::~LoopbackSources() {
    Remove();
}

void LoopbackSources::Remove() {
    for (const auto& address : _addresses) {
        Ran({"ip", "route", "del", "local", address + "/32", "dev", "lo", "table", "local"});
    }
    _addresses.clear();
}

bool H2loadFlood::Available() {
    return access(Tool, X_OK) == 0;
}

H2loadFlood::H2loadFlood(const std::vector<std::string>& to, int port, int perSecond, int seconds) {
    std::filesystem::create_directories(Scratch());
    // An Echo's message: no flag, no length.
    const auto body = Scratch() / "echo";
    std::ofstream(body, std::ios::binary) << std::string(5, '\0');
    const auto total = std::to_string(perSecond * seconds);
    for (std::size_t at = 0; at < to.size(); ++at) {
        const auto output = (Scratch() / fmt::format("out-{}", at)).string();
        const pid_t id = Start({Tool, "--clients=" + total, "--requests=" + total,
                                "--rate=" + std::to_string(perSecond), "--rate-period=1s", "--max-concurrent-streams=1",
                                "--threads=1", "--connection-inactivity-timeout=3s", "--data=" + body.string(),
                                "--header=content-type: application/grpc", "--header=te: trailers",
                                fmt::format("https://{}:{}{}", to[at], port, Rpc::Echo.Path)},
                               output);
        if (id > 0) {
            _running.push_back({id, output});
        }
    }
}

H2loadFlood::~H2loadFlood() {
    for (const auto& each : _running) {
        kill(each.Id, SIGTERM);
    }
    Wait();
    std::error_code ignored;
    std::filesystem::remove_all(Scratch(), ignored);
}

void H2loadFlood::Wait() {
    // "requests: 5000 total, 5000 started, 4990 done, 260 succeeded, 4740 failed, 4730 errored, 0 timeout"
    static const std::regex Summary(R"(requests: \d+ total, \d+ started, \d+ done, (\d+) succeeded, (\d+) failed)");
    for (const auto& each : _running) {
        int status = 0;
        waitpid(each.Id, &status, 0);
        std::ifstream file(each.Output);
        std::stringstream text;
        text << file.rdbuf();
        const auto whole = text.str();
        if (std::smatch found; std::regex_search(whole, found, Summary)) {
            _succeeded += std::stol(found[1]);
            _failed += std::stol(found[2]);
        }
    }
    _running.clear();
}

} // namespace Corvel::Server

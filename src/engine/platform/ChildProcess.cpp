#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace Corvel {
namespace {

bool Succeeded(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Frees what a spawn's settings hold, however the spawn goes.
class SpawnSettings {
public:
    SpawnSettings() {
        _isReady = posix_spawn_file_actions_init(&_actions) == 0;
        // Standard output and errors stay the game's, so that what the program says reaches the same log.
        _isReady = _isReady && posix_spawn_file_actions_addopen(&_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0;
        _isReady = _isReady && posix_spawn_file_actions_addclosefrom_np(&_actions, STDERR_FILENO + 1) == 0;
    }
    ~SpawnSettings() { posix_spawn_file_actions_destroy(&_actions); }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return _isReady ? &_actions : nullptr; }

private:
    posix_spawn_file_actions_t _actions{};
    bool _isReady = false;
};

} // namespace

std::optional<pid_t> ChildProcess::Start(std::vector<std::string> arguments) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const SpawnSettings settings;
    // Without its settings the program would inherit what it must not: it is not started then.
    if (!settings.Actions()) {
        return std::nullopt;
    }
    pid_t child = 0;
    if (posix_spawnp(&child, argv.front(), settings.Actions(), nullptr, argv.data(), environ) != 0) {
        return std::nullopt;
    }
    return child;
}

std::optional<bool> ChildProcess::HasEnded(pid_t child) {
    int status = 0;
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == 0) {
        return std::nullopt;
    }
    return ended < 0 || Succeeded(status);
}

bool ChildProcess::Wait(pid_t child) {
    int status = 0;
    pid_t ended = -1;
    do {
        ended = waitpid(child, &status, 0);
    } while (ended < 0 && errno == EINTR);
    return ended < 0 || Succeeded(status);
}

} // namespace Corvel

#include "server/ServerProcess.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Corvel::Server {
namespace {

std::filesystem::path ServerBinary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "corvel-server";
}

/// A field of /proc/PID/status, as its first number.
long StatusField(int pid, std::string_view name) {
    std::ifstream status(fmt::format("/proc/{}/status", pid));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
            return std::atol(line.c_str() + name.size() + 1);
        }
    }
    return -1;
}

} // namespace

ServerProcess::ServerProcess() {
    char folder[] = "/tmp/corvel-bench-server-XXXXXX";
    if (!mkdtemp(folder)) {
        throw std::runtime_error("no temporary folder for the server");
    }
    _folder = folder;
    std::vector<std::string> words = {ServerBinary().string(), "--data", _folder.string(), "--port", "0",
                                      "--rooms-port",          "0",      "--attached"};
    if (const char* database = std::getenv("CORVEL_BENCH_DATABASE"); database && *database) {
        words.insert(words.end(), {"--database", database});
    }
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipes for the server");
    }
    _pid = fork();
    if (_pid == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        std::vector<char*> arguments;
        for (auto& word : words) {
            arguments.push_back(word.data());
        }
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    close(input[0]);
    close(output[1]);
    _lifeline = input[1];
    std::string line;
    for (char character; read(output[0], &character, 1) == 1 && character != '\n';) {
        line += character;
    }
    close(output[0]);
    std::istringstream(line) >> _url >> _key >> _rooms >> _fingerprint;
    if (_fingerprint.empty()) {
        throw std::runtime_error(fmt::format("{} did not start", words.front()));
    }
}

ServerProcess::~ServerProcess() {
    close(_lifeline);
    int status = 0;
    for (int tries = 0; tries < 200 && waitpid(_pid, &status, WNOHANG) == 0; ++tries) {
        usleep(50'000);
    }
    if (waitpid(_pid, &status, WNOHANG) == 0) {
        kill(_pid, SIGKILL);
        waitpid(_pid, &status, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

double ServerProcess::ResidentBytes() const {
    return static_cast<double>(StatusField(_pid, "VmRSS")) * 1024.0;
}

int ServerProcess::Threads() const {
    return static_cast<int>(StatusField(_pid, "Threads"));
}

} // namespace Corvel::Server

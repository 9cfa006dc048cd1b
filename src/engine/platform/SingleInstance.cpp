#include "engine/platform/SingleInstance.h"

#include "engine/async/Threads.h"
#include "engine/data/NameHash.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Corvel {
namespace {

constexpr std::string_view LockName = "instance.lock";
/// A start is a line: the link, then the intent's action and extras, each after a NUL. A link alone is a start without
/// an intent. Anything longer is not one of the game's.
constexpr std::size_t LongestStart = 8192;
constexpr char Separator = '\0';
/// The first game may still be starting when the second one knocks.
constexpr auto HandOverPatience = std::chrono::seconds(5);
constexpr int PollMilliseconds = 200;
/// A save folder found gone is made again at the second look, and one that cannot be is told after a second.
constexpr int RoundsBeforeRemaking = 2;
constexpr int RoundsBeforeTelling = 6;
/// A save and the new copy that replaces it, with the game's other files, fit many times over; a folder with less is
/// as good as full.
constexpr std::uintmax_t LeastRoom = 1024 * 1024;

std::optional<sockaddr_un> AddressOf(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

bool WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::send(descriptor, text.data(), text.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> ReadLine(int descriptor) {
    std::string line;
    char buffer[512];
    while (line.size() <= LongestStart) {
        pollfd ready{.fd = descriptor, .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, PollMilliseconds * 5) <= 0) {
            return std::nullopt;
        }
        const ssize_t got = ::recv(descriptor, buffer, sizeof(buffer), 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return std::nullopt;
        }
        line.append(buffer, static_cast<std::size_t>(got));
        if (const std::size_t end = line.find('\n'); end != std::string::npos) {
            line.resize(end);
            return line;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Encode(const SingleInstance::Start& start) {
    std::vector<std::string> fields{start.Link};
    if (start.Intent) {
        fields.push_back(start.Intent->Action);
        for (const auto& [name, value] : start.Intent->Extras) {
            fields.push_back(name + "=" + value);
        }
    }
    std::string line;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (fields[index].find_first_of(std::string_view("\n\0", 2)) != std::string::npos) {
            return std::nullopt;
        }
        if (index > 0) {
            line += Separator;
        }
        line += fields[index];
    }
    line += '\n';
    return line.size() <= LongestStart ? std::optional(std::move(line)) : std::nullopt;
}

SingleInstance::Start Decode(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t end = line.find(Separator); end != std::string_view::npos; end = line.find(Separator)) {
        fields.push_back(line.substr(0, end));
        line.remove_prefix(end + 1);
    }
    fields.push_back(line);
    SingleInstance::Start start{.Link = std::string(fields.front()), .Intent = std::nullopt};
    if (fields.size() > 1 && !fields[1].empty()) {
        LaunchIntent::Intent intent{.Action = std::string(fields[1]), .Extras = {}};
        for (std::size_t index = 2; index < fields.size(); ++index) {
            // One without its equals sign is no extra.
            const std::size_t equals = fields[index].find('=');
            if (equals != std::string_view::npos && equals > 0) {
                intent.Extras.insert_or_assign(std::string(fields[index].substr(0, equals)),
                                               std::string(fields[index].substr(equals + 1)));
            }
        }
        start.Intent = std::move(intent);
    }
    return start;
}

/// Each file is replaced by a new one beside it, which a full disk refuses: the game would play on and keep nothing.
void EnsureRoom(const std::filesystem::path& dataDirectory) {
    struct statvfs room{};
    if (::statvfs(dataDirectory.c_str(), &room) != 0 ||
        static_cast<std::uintmax_t>(room.f_bavail) * room.f_frsize >= LeastRoom) {
        return;
    }
    throw SaveFolderError(SaveFolderError::Kind::Full, dataDirectory.string(), std::strerror(ENOSPC));
}

} // namespace

namespace {

std::string DescribeSaveFolderError(SaveFolderError::Kind kind, const std::string& folder, const std::string& reason) {
    switch (kind) {
    case SaveFolderError::Kind::Full:
        return fmt::format("Corvel cannot keep its save in {} ({}): free some space there, or point XDG_DATA_HOME at a "
                           "folder with room.",
                           folder, reason);
    case SaveFolderError::Kind::IsAFile:
        return fmt::format("Corvel cannot keep its save in {}, as a file of that name is in the way: move that file "
                           "elsewhere, or point XDG_DATA_HOME at another folder.",
                           folder);
    case SaveFolderError::Kind::Newer:
        return fmt::format("The save in {} was last played with {}, which keeps progress that this version ({}) "
                           "cannot read. Install the latest version to play on with it: the save is left as it is.",
                           folder, reason, Application::Version);
    case SaveFolderError::Kind::Unwritable:
        break;
    }
    return fmt::format("Corvel cannot keep its save in {} ({}): let this user write there, or point XDG_DATA_HOME at a "
                       "folder that it can write.",
                       folder, reason);
}

} // namespace

SaveFolderError::SaveFolderError(Kind kind, std::string folder, std::string reason)
    : std::runtime_error(DescribeSaveFolderError(kind, folder, reason)),
      _kind(kind),
      _folder(std::move(folder)),
      _reason(std::move(reason)) {}

namespace {

/// A name in the user's runtime directory for what belongs to the game on this data directory, or nothing.
std::optional<std::filesystem::path> InRuntimeDirectory(const std::filesystem::path& dataDirectory,
                                                        std::string_view suffix) {
    // The runtime directory belongs to the user alone, and its path is short enough for a socket's address.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime != '/') {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(dataDirectory, error);
    return std::filesystem::path(runtime) /
           fmt::format("corvel-{:016x}{}", HashName((error ? dataDirectory : canonical).string()), suffix);
}

/// The descriptor of the file, locked; -1 where another holds it, and -2 where it cannot be opened (errno says why).
int TakeLock(const std::filesystem::path& path) {
    const int lock = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        return -2;
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        return -1;
    }
    return lock;
}

bool IsSameFile(int descriptor, const std::filesystem::path& path) {
    struct stat held{};
    struct stat named{};
    return ::fstat(descriptor, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace

namespace {

SaveFolderError UnwritableFolder(const std::filesystem::path& folder, const std::string& reason) {
    std::error_code ignored;
    const bool isAFile = std::filesystem::exists(folder, ignored) && !std::filesystem::is_directory(folder, ignored);
    return SaveFolderError(isAFile ? SaveFolderError::Kind::IsAFile : SaveFolderError::Kind::Unwritable,
                           folder.string(), reason);
}

} // namespace

void SingleInstance::EnsureFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || ::access(folder.c_str(), W_OK | X_OK) != 0) {
        throw UnwritableFolder(folder, error ? error.message() : std::strerror(errno));
    }
}

std::filesystem::path SingleInstance::SocketPath(const std::filesystem::path& dataDirectory) {
    return InRuntimeDirectory(dataDirectory, ".socket").value_or(dataDirectory / "instance.socket");
}

std::optional<std::filesystem::path> SingleInstance::RuntimeLockPath(const std::filesystem::path& dataDirectory) {
    return InRuntimeDirectory(dataDirectory, ".lock");
}

std::unique_ptr<SingleInstance> SingleInstance::Claim(const std::filesystem::path& dataDirectory, Receiver receiver,
                                                      Remade remade) {
    // A game that holds this one holds the save, also while its folder is gone and not yet made again.
    int runtimeLock = -2;
    if (const auto runtimePath = RuntimeLockPath(dataDirectory)) {
        runtimeLock = TakeLock(*runtimePath);
        if (runtimeLock == -1) {
            return nullptr;
        }
        if (runtimeLock == -2) {
            Log::Warning(fmt::format("The save's lock cannot be kept at {} ({}), only in the save's folder",
                                     runtimePath->string(), std::strerror(errno)));
        }
    }
    const auto release = [&runtimeLock] {
        if (runtimeLock >= 0) {
            ::close(std::exchange(runtimeLock, -2));
        }
    };
    std::error_code error;
    std::filesystem::create_directories(dataDirectory, error);
    const int lock = error ? -2 : TakeLock(dataDirectory / LockName);
    // Files are replaced through a new one beside them, so the folder itself must take new files.
    if (lock == -2 || ::access(dataDirectory.c_str(), W_OK | X_OK) != 0) {
        const std::string reason = error ? error.message() : std::strerror(errno);
        if (lock >= 0) {
            ::close(lock);
        }
        release();
        // A game that played on would lose everything that the player won.
        throw UnwritableFolder(dataDirectory, reason);
    }
    // A second start only hands its link over, which needs no room. The folder's lock alone is what a game of an
    // earlier release holds.
    if (lock == -1) {
        release();
        return nullptr;
    }
    try {
        EnsureRoom(dataDirectory);
    } catch (const SaveFolderError&) {
        ::close(lock);
        release();
        throw;
    }
    return std::unique_ptr<SingleInstance>(
        new SingleInstance(runtimeLock, lock, dataDirectory, std::move(receiver), std::move(remade)));
}

bool SingleInstance::HandOver(const std::filesystem::path& dataDirectory, const Start& start) {
    const auto address = AddressOf(SocketPath(dataDirectory));
    const std::optional<std::string> line = Encode(start);
    if (!address || !line) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + HandOverPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connection < 0) {
            return false;
        }
        if (::connect(connection, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0) {
            const bool sent = WriteAll(connection, *line);
            char answer = 0;
            const bool heard = sent && ::recv(connection, &answer, 1, 0) == 1;
            ::close(connection);
            return heard;
        }
        ::close(connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMilliseconds));
    }
    return false;
}

bool SingleInstance::CanHandOver(const Start& start) {
    return Encode(start).has_value();
}

SingleInstance::SingleInstance(int runtimeLock, int lock, std::filesystem::path dataDirectory, Receiver receiver,
                               Remade remade)
    : _runtimeLock(runtimeLock),
      _lock(lock),
      _dataDirectory(std::move(dataDirectory)),
      _socket(SocketPath(_dataDirectory)),
      _receiver(std::move(receiver)),
      _remade(std::move(remade)) {
    Bind();
    _thread = std::thread([this] { Listen(); });
}

SingleInstance::~SingleInstance() {
    _stopping = true;
    if (_thread.joinable()) {
        _thread.join();
    }
    if (_listener >= 0) {
        ::close(_listener);
        ::unlink(_socket.c_str());
    }
    if (_lock >= 0) {
        ::close(_lock);
    }
    // The file stays: one taken away while another start has it open would let two games hold a lock each.
    if (_runtimeLock >= 0) {
        ::close(_runtimeLock);
    }
}

void SingleInstance::Bind() {
    // Whoever holds the lock owns the socket, so one left behind by a game that crashed is stale.
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto address = AddressOf(_socket);
    ::unlink(_socket.c_str());
    const mode_t mask = ::umask(0077);
    const bool bound = listener >= 0 && address &&
                       ::bind(listener, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0 &&
                       ::listen(listener, 4) == 0;
    ::umask(mask);
    if (!bound) {
        Log::Warning(
            fmt::format("Links cannot be handed to this game at {}: {}", _socket.string(), std::strerror(errno)));
        if (listener >= 0) {
            ::close(listener);
        }
        listener = -1;
    }
    _listener = listener;
}

// A worker thread: it only reads the socket and keeps the folder, and the callbacks run on the main loop.
void SingleInstance::Listen() {
    while (!_stopping) {
        KeepTheFolder();
        if (_listener < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(PollMilliseconds));
            continue;
        }
        pollfd ready{.fd = _listener, .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, PollMilliseconds) > 0) {
            Accept();
        }
    }
}

void SingleInstance::KeepTheFolder() {
    const std::filesystem::path lockPath = _dataDirectory / LockName;
    if (_lock >= 0 && IsSameFile(_lock, lockPath)) {
        _goneRounds = 0;
        // A socket that a sweep of the runtime directory took goes back, so that the next start still finds the game.
        if (_listener >= 0 && ::access(_socket.c_str(), F_OK) != 0) {
            ::close(std::exchange(_listener, -1));
            Bind();
        }
        return;
    }
    // The folder, or its lock, was taken away (or moved) while the game ran: what the game holds would go at the next
    // quit, and a second start could take a save that has no lock. Not in the first round that finds it gone, which may
    // fall while the folder is still being deleted, and would only make what the deletion then takes.
    if (++_goneRounds < RoundsBeforeRemaking) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(_dataDirectory, error);
    const int lock = error ? -2 : TakeLock(lockPath);
    if (lock < 0) {
        if (!_isFolderLost && (lock == -1 || _goneRounds >= RoundsBeforeTelling)) {
            Log::Error(fmt::format("The save folder {} went while the game ran and cannot be made again ({}); what is "
                                   "won now is kept until the game ends",
                                   _dataDirectory.string(),
                                   lock == -1 ? "another game holds it"
                                   : error    ? error.message()
                                              : std::strerror(errno)));
        }
        _isFolderLost = _isFolderLost || lock == -1 || _goneRounds >= RoundsBeforeTelling;
        return;
    }
    if (_lock >= 0) {
        ::close(_lock);
    }
    _lock = lock;
    _isFolderLost = false;
    _goneRounds = 0;
    if (_listener >= 0 && ::access(_socket.c_str(), F_OK) != 0) {
        ::close(std::exchange(_listener, -1));
        Bind();
    }
    Log::Warning(fmt::format("The save folder {} went while the game ran: it stands again, and the game writes what it "
                             "holds there",
                             _dataDirectory.string()));
    if (_remade) {
        MainThread::Post(_remade);
    }
}

void SingleInstance::Accept() {
    const int connection = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
        return;
    }
    // The socket is the user's own, but a peer of another user is still no one to take links from.
    ucred peer{};
    socklen_t length = sizeof(peer);
    const bool isOwn = ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
    const auto line = isOwn ? ReadLine(connection) : std::nullopt;
    if (line) {
        // Handed on before the answer, so that whoever hears it may count on the game having the start.
        MainThread::Post([receiver = _receiver, start = Decode(*line)] { receiver(start); });
        // Also while the loop sleeps, minimised.
        Application::RequestAttention();
        WriteAll(connection, "1");
    }
    ::close(connection);
}

} // namespace Corvel

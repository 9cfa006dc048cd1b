#pragma once

#include "engine/platform/LaunchIntent.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace Corvel {

/// The data directory cannot be made or written, or has no room left; the text tells the player why and what to do.
class SaveFolderError : public std::runtime_error {
public:
    /// `Newer`: a newer release wrote the save, in a layout that this one would not keep whole; the reason names it.
    enum class Kind { Unwritable, IsAFile, Full, Newer };
    SaveFolderError(Kind kind, std::string folder, std::string reason);

    Kind What() const { return _kind; }
    const std::string& Folder() const { return _folder; }
    /// The system's own words for what went wrong.
    const std::string& Reason() const { return _reason; }

private:
    Kind _kind;
    std::string _folder;
    std::string _reason;
};

/// Keeps one game to a save. The first game on a data directory holds its lock and listens on a socket beside it; a
/// second one started on the same directory hands its link and its launch intent (or nothing, to be brought to the
/// front) to the first and ends, as a second tap on a phone's icon, link or notification reaches the app that runs.
/// The lock that counts lies in the user's runtime directory, where there is one, so that it outlives a save folder
/// removed while the game runs: the game makes that folder again, with its own lock, and writes what it holds there.
class SingleInstance {
public:
    /// What a second start hands over: its link, empty for none, and its launch intent.
    struct Start {
        std::string Link;
        std::optional<LaunchIntent::Intent> Intent;
    };
    /// Called on the main thread for each hand-over. The window is asked to come to the front as well.
    using Receiver = std::function<void(const Start& start)>;
    /// Called on the main thread once the save folder, found gone, stands again with this game's lock in it: whatever
    /// the game keeps there is to be written again.
    using Remade = std::function<void()>;

    /// This game holds the save, or `std::nullopt` when another does. Throws `SaveFolderError` when the folder cannot
    /// be made or written, or when the game that would hold it finds no room there.
    static std::unique_ptr<SingleInstance> Claim(const std::filesystem::path& dataDirectory, Receiver receiver,
                                                 Remade remade = {});
    /// Makes a folder that the save keeps beside it, such as the device's identity, and throws `SaveFolderError` where
    /// it cannot be made or written: a game that played on would know the player afresh at every start.
    static void EnsureFolder(const std::filesystem::path& folder);
    /// Gives the start to the game that holds the save. False when that game could not be reached, or the start
    /// cannot be handed over (a line break in its link or intent).
    static bool HandOver(const std::filesystem::path& dataDirectory, const Start& start);
    /// Whether the start can be handed over as it is: its link and intent are one line, and not too long.
    static bool CanHandOver(const Start& start);

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    /// Where the game that holds this data directory listens.
    static std::filesystem::path SocketPath(const std::filesystem::path& dataDirectory);
    /// The lock that outlives the folder, or nothing where the user has no runtime directory.
    static std::optional<std::filesystem::path> RuntimeLockPath(const std::filesystem::path& dataDirectory);

private:
    SingleInstance(int runtimeLock, int lock, std::filesystem::path dataDirectory, Receiver receiver, Remade remade);
    void Listen();
    void Accept();
    /// On the worker: the folder and its lock again where they went, and the socket where it went.
    void KeepTheFolder();
    void Bind();

    int _runtimeLock;
    int _lock;
    int _listener = -1;
    std::filesystem::path _dataDirectory;
    std::filesystem::path _socket;
    Receiver _receiver;
    Remade _remade;
    /// On the worker: the folder went and could not be made again, which is told once.
    bool _isFolderLost = false;
    /// On the worker: the rounds since the folder's lock was first found gone.
    int _goneRounds = 0;
    std::atomic<bool> _stopping = false;
    std::thread _thread;
};

} // namespace Corvel

#pragma once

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
    using std::runtime_error::runtime_error;
};

/// Keeps one game to a save. The first game on a data directory holds its lock and listens on a socket beside it; a
/// second one started on the same directory hands its link (or nothing, to be brought to the front) to the first and
/// ends, as a second tap on a phone's icon or link reaches the app that runs.
class SingleInstance {
public:
    /// Called on the main thread for each hand-over; the text is the link, empty for a plain second start. The window
    /// is asked to come to the front as well.
    using Receiver = std::function<void(const std::string& link)>;

    /// This game holds the save, or `std::nullopt` when another does. Throws `SaveFolderError` when the folder cannot
    /// be made or written, or when the game that would hold it finds no room there.
    static std::unique_ptr<SingleInstance> Claim(const std::filesystem::path& dataDirectory, Receiver receiver);
    /// Gives the link to the game that holds the save. False when that game could not be reached.
    static bool HandOver(const std::filesystem::path& dataDirectory, const std::string& link);

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    /// Where the game that holds this data directory listens.
    static std::filesystem::path SocketPath(const std::filesystem::path& dataDirectory);

private:
    SingleInstance(int lock, int listener, std::filesystem::path socket, Receiver receiver);
    void Listen();

    int _lock;
    int _listener;
    std::filesystem::path _socket;
    Receiver _receiver;
    std::atomic<bool> _stopping = false;
    std::thread _thread;
};

} // namespace Corvel

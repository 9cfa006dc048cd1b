#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/data/Json.h"
#include "engine/object/Object.h"
#include "sdk/tracking/AnalyticsConfig.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Corvel::Sdk {

/// Appends events to files, one JSON object a line, and uploads the closed files to the gateway, oldest first. Files
/// outlive the process; those that cannot be sent are dropped when they grow too old or too many.
class Tracker final : public Object {
public:
    static constexpr std::size_t MaxQueuedFiles = 100;

    /// Without a gateway nothing is ever sent.
    Tracker(AnalyticsConfig config, std::string proxyServer, std::string gatewayUrl);

    static std::filesystem::path SaveFolder();

    void Start();
    void Stop() { _timer.Cancel(); }
    void TrackEvent(const Json& event);

private:
    enum class Delivery { Done, Failed };

    struct OpenFile {
        std::filesystem::path Location;
        std::int64_t CreatedAt = 0;
        int EventCount = 0;
    };

    void CreateNewFile(std::int64_t now);
    void CloseCurrentFile();
    void DropStaleFiles();
    Task<> RunTimerAsync(CancellationToken token);
    Task<> SendEventsAsync();
    Task<Delivery> SendFileAsync(std::filesystem::path path) const;

    AnalyticsConfig _config;
    std::vector<std::string> _enabledEvents;
    std::string _proxyServer;
    std::string _gatewayUrl;
    std::optional<OpenFile> _currentFile;
    /// The number in the newest file's name, which no other file may get.
    std::int64_t _latestFileStamp = 0;
    std::deque<std::filesystem::path> _eventFilesToSend;
    CancellationSource _timer;
    /// The ticks to wait after a failure.
    int _suspendSending = 0;
};

} // namespace Corvel::Sdk

/*
 * Writes tracked events to files on disk and uploads them from a timer loop. TrackEvent filters an
 * event by name, opens a new file when the current one is full or too old, and appends a line
 * through OnDisk. Each tick of RunTimerAsync has SendEventsAsync close the current file, so that
 * it joins the queue, and then send the queue file by file. A file leaves the disk once its
 * delivery is Done or DropStaleFiles gives it up. The queue is shared by both paths and can change
 * while an upload is awaited.
 */
#include "sdk/analytics-client/Tracker.h"

#include "engine/async/Threads.h"
#include "engine/async/Waits.h"
#include "engine/data/DateTime.h"
#include "engine/data/Json.h"
#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/UntilShutdown.h"
#include "sdk/analytics-client/AnalyticsLog.h"
#include "sdk/core/utils/PlatformUtils.h"
#include "sdk/tracking/AnalyticsEventLogger.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

namespace Corvel::Sdk {
namespace {

namespace Fs = std::filesystem;

constexpr std::string_view Tag = "Tracker";
constexpr std::string_view FilePrefix = "events_";
constexpr int MinSuspendSendingCount = 2;
constexpr int MaxSuspendSendingCount = 16;
constexpr int StatusBadRequest = 400;
constexpr int ProxyPort = 8888;

/// The Unix time in an event file's name.
std::optional<std::int64_t> StampOf(const Fs::path& file) {
    // The stem has no extension, so "events_1700000000.json" gives 1700000000. A name with another
    // prefix, or with no number after it, gives nothing.
    const std::string name = file.stem().string();
    return name.starts_with(FilePrefix) ? Numbers::TryParseInt64(name.substr(FilePrefix.size())) : std::nullopt;
}

/// Set from a refused write to the next that succeeds: a full disk refuses every event, and once is news.
bool& DiskRefuses() {
    return Engine::UntilShutdown<bool>();
}

/// All work on the files goes through here, which keeps it in order and off the frame. Answers whether it succeeded.
Task<bool> OnDisk(Action work) {
    try {
        // No exception leaves this coroutine, which is what lets callers Forget() it and lets
        // SendFileAsync treat a failed read as a plain false.
        co_await Background::Run(std::move(work));
        DiskRefuses() = false;
        co_return true;
    } catch (const FileError&) {
        // The exchange returns the old flag, so only the first file error in a row is logged.
        // These are not reported either, unlike the unexpected exceptions below.
        if (!std::exchange(DiskRefuses(), true)) {
            AnalyticsLog::CustomLoggerLogE(Tag, std::current_exception());
        }
        co_return false;
    } catch (...) {
        AnalyticsLog::CustomLoggerLogE(Tag, std::current_exception());
        AnalyticsLog::CustomLoggerReportE(std::current_exception());
        co_return false;
    }
}

void DeleteFile(Fs::path file) {
    OnDisk([file = std::move(file)] { Files::Delete(file); }).Forget();
}

/// The events of a file. A line that is damaged, or that a crash cut short, would have the gateway reject all the
/// others with it: those are left out and counted in `damaged`.
std::vector<std::string> ReadLines(const Fs::path& file, std::size_t& damaged) {
    // A file that no longer exists reads as empty, which SendFileAsync counts as Done.
    const std::string text = Files::ReadIfExists(file).value_or("");
    std::vector<std::string> lines = Strings::SplitNonEmpty(text, "\n");
    damaged = std::erase_if(lines, [](const std::string& line) { return !Json::TryParse(line); });
    return lines;
}

} // namespace

// The enabled names are split from _config because the parameter has already been moved from. This
// relies on _config being declared before _enabledEvents.
Tracker::Tracker(AnalyticsConfig config, std::string proxyServer, std::string gatewayUrl)
    : _config(std::move(config)),
      _enabledEvents(Strings::SplitNonEmpty(_config.enabledEvents, "|")),
      _proxyServer(std::move(proxyServer)),
      _gatewayUrl(std::move(gatewayUrl)) {
    // Picks up what earlier runs left behind. The highest stamp found becomes the floor for new
    // names, so that a new file cannot take the name of one still waiting.
    for (const Fs::path& file : Files::List(SaveFolder())) {
        if (!file.filename().string().starts_with('.')) {
            _eventFilesToSend.push_back(file);
            _latestFileStamp = std::max(_latestFileStamp, StampOf(file).value_or(0));
        }
    }
    DropStaleFiles();
    Start();
}

Fs::path Tracker::SaveFolder() {
    return Paths::Data("QuorvinAnalyticsSDK");
}

// Without a gateway the loop is not started, but events are still written, and DropStaleFiles
// still limits the files.
void Tracker::Start() {
    if (!_gatewayUrl.empty()) {
        RunTimerAsync(_timer.Restart()).Forget();
    }
}

void Tracker::TrackEvent(const Json& event) {
    // An empty list lets every event through.
    if (!_enabledEvents.empty() &&
        std::ranges::find(_enabledEvents, event["name"].AsString()) == _enabledEvents.end()) {
        return;
    }
    const std::int64_t now = DateTime::UtcNow().ToUnixSeconds();
    // Checked before the append, so the event that finds the file full goes into the next one. An
    // idle file is closed by the timer instead.
    if (!_currentFile || _currentFile->EventCount >= _config.maxNumberOfEventsPerFile ||
        now - _currentFile->CreatedAt > _config.fileIntervalInSeconds) {
        CloseCurrentFile();
        CreateNewFile(now);
    }
    ++_currentFile->EventCount;
    // The path and the line are captured by value, since the work may run after _currentFile has
    // been replaced.
    OnDisk([file = _currentFile->Location, line = event.Dump() + '\n'] { Files::Append(file, line); }).Forget();
}

void Tracker::CreateNewFile(std::int64_t now) {
    // Stamps always rise, even for two files in one second or after the clock is set back: with
    // the latest at 1000 and now at 1000, the file gets 1001. CreatedAt keeps the real time,
    // against which the file's age is measured.
    _latestFileStamp = std::max(now, _latestFileStamp + 1);
    _currentFile = OpenFile{SaveFolder() / fmt::format("{}{}.json", FilePrefix, _latestFileStamp), now};
}

void Tracker::CloseCurrentFile() {
    if (const auto closed = std::exchange(_currentFile, std::nullopt)) {
        _eventFilesToSend.push_back(closed->Location);
    }
    DropStaleFiles();
}

void Tracker::DropStaleFiles() {
    const std::int64_t oldestKept = DateTime::UtcNow().AddDays(-_config.eventLifeTimeInDays).ToUnixSeconds();
    // Looks only at the front and stops at the first file worth keeping. A name without a stamp
    // counts as just young enough, so only the limit on the number of files can drop it from here.
    while (!_eventFilesToSend.empty() && (_eventFilesToSend.size() > MaxQueuedFiles ||
                                          StampOf(_eventFilesToSend.front()).value_or(oldestKept) < oldestKept)) {
        DeleteFile(_eventFilesToSend.front());
        _eventFilesToSend.pop_front();
    }
}

Task<> Tracker::RunTimerAsync(CancellationToken token) {
    // At least one second, so that a zero or negative setting cannot make the loop spin.
    const auto tickSeconds = static_cast<float>(std::max(_config.waitIntervalSeconds, 1));
    while (true) {
        // Only this wait takes the token: cancelling does not reach a pass that is already
        // sending.
        co_await Wait::UnscaledSeconds(tickSeconds * static_cast<float>(std::max(_suspendSending, 1)), token);
        co_await SendEventsAsync();
    }
}

Task<> Tracker::SendEventsAsync() {
    CloseCurrentFile();
    // The count is fixed at the start, so files closed during the pass wait for the next one. The
    // test for an empty queue is still needed, because TrackEvent can drop files during an await.
    for (std::size_t left = _eventFilesToSend.size(); left > 0 && !_eventFilesToSend.empty(); --left) {
        const Fs::path file = _eventFilesToSend.front();
        // Taken off the queue before the await, so that DropStaleFiles cannot delete the file
        // while it is being sent.
        _eventFilesToSend.pop_front();
        if (co_await SendFileAsync(file) == Delivery::Failed) {
            _eventFilesToSend.push_back(file);
            // Failures in a row give 2, 4, 8, 16 and then stay at 16. With a tick of 10 seconds,
            // the waits are 20, 40, 80 and 160 seconds. One delivered file sets it back to 0.
            _suspendSending = std::clamp(_suspendSending * 2, MinSuspendSendingCount, MaxSuspendSendingCount);
            co_return;
        }
        _suspendSending = 0;
        DeleteFile(file);
    }
}

Task<Tracker::Delivery> Tracker::SendFileAsync(Fs::path path) const {
    // OnDisk answers only whether the work succeeded, so the lines come back through objects that
    // the work and this coroutine share.
    const auto lines = std::make_shared<std::vector<std::string>>();
    const auto damaged = std::make_shared<std::size_t>(0);
    if (!Reachability::IsOnline() || !co_await OnDisk([lines, damaged, path] { *lines = ReadLines(path, *damaged); })) {
        co_return Delivery::Failed;
    }
    if (*damaged > 0) {
        AnalyticsLog::LogW(Tag, fmt::format("{} damaged events of {} are left out", *damaged, path.string()));
    }
    // Nothing in the file can be sent, so Done has it deleted rather than tried again.
    if (lines->empty()) {
        co_return Delivery::Done;
    }
    const HttpRequest request{
        .Url = _gatewayUrl,
        .Method = "POST",
        .Headers = {{"Content-Type", "application/json"},
                    {"Charset", "UTF-8"},
                    {"X-Quorvin-App", std::string(PlatformUtils::BundleId)}},
        .Body = "[" + Strings::Join(*lines, ",") + "]",
        .Proxy = _proxyServer.empty() ? "" : fmt::format("http://{}:{}", _proxyServer, ProxyPort),
    };
    const HttpResponse response = co_await Http::SendAsync(request);
    const bool isAccepted = response.IsSuccess() && response.StatusCode / 100 == 2;
    AnalyticsEventLogger::GetInstance().LogEventsSent(
        *lines, isAccepted ? std::nullopt : std::optional(response.Body.empty() ? response.Error : response.Body));

    // A 400 ends the file just as acceptance does: the caller deletes it and clears the delay.
    // Other failures, such as a 500 or no connection, keep it for another try.
    const bool isRejected = response.StatusCode == StatusBadRequest;
    if (isRejected) {
        AnalyticsLog::LogE(Tag, "ZOT rejected the event file, please check the events console for more information");
    }
    co_return isAccepted || isRejected ? Delivery::Done : Delivery::Failed;
}

} // namespace Corvel::Sdk

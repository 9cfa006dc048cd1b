#include "engine/platform/Links.h"

#include "engine/async/Waits.h"
#include "engine/data/Strings.h"
#include "engine/platform/ChildProcess.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <memory>
#include <optional>

namespace Corvel {
namespace {

/// How long the opener has to say that it failed. One that finds a browser hands the link on and ends at once; one
/// that runs on past this has started a browser that it waits for.
constexpr auto OpenerPatience = std::chrono::seconds(3);

struct Requests {
    std::string Last;
    bool IsRecording = false;
    bool IsRecordedFailing = false;
    std::vector<std::string> Recorded;
    /// Openers that have not ended yet, reaped as they end.
    std::vector<pid_t> Openers;
};

Requests& Current() {
    static Requests requests;
    return requests;
}

bool IsSafe(std::string_view url) {
    constexpr std::array Schemes = {"https://", "http://", "mailto:"};
    return std::ranges::any_of(Schemes,
                               [&](const char* scheme) { return Strings::StartsWithIgnoreCase(url, scheme); }) &&
           std::ranges::none_of(url, [](unsigned char each) { return std::iscntrl(each) != 0; });
}

bool HasDesktop() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

void ReapEnded() {
    std::erase_if(Current().Openers, [](pid_t opener) { return ChildProcess::HasEnded(opener).has_value(); });
}

/// The desktop's opener, started with the link as its one argument and through no shell.
std::optional<pid_t> StartOpener(const std::string& url) {
    ReapEnded();
    return ChildProcess::Start({"xdg-open", url});
}

/// Whether the link is opened, where that is known before an opener is started: it is refused, recorded, or there
/// is no desktop to open it on.
std::optional<bool> AnswerBeforeOpener(const std::string& url) {
    if (!IsSafe(url)) {
        return false;
    }
    Requests& requests = Current();
    requests.Last = url;
    if (requests.IsRecording) {
        requests.Recorded.push_back(url);
        return !requests.IsRecordedFailing;
    }
    if (!HasDesktop()) {
        return false;
    }
    return std::nullopt;
}

} // namespace

bool Links::Open(const std::string& url) {
    if (const auto answer = AnswerBeforeOpener(url)) {
        return *answer;
    }
    const auto opener = StartOpener(url);
    if (opener) {
        Current().Openers.push_back(*opener);
    }
    return opener.has_value();
}

Task<bool> Links::OpenAsync(std::string url) {
    if (const auto answer = AnswerBeforeOpener(url)) {
        co_return *answer;
    }
    const auto opener = StartOpener(url);
    if (!opener) {
        co_return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + OpenerPatience;
    const auto isOpened = std::make_shared<bool>(true);
    const auto hasEnded = std::make_shared<bool>(false);
    co_await Wait::Until([pid = *opener, deadline, isOpened, hasEnded] {
        if (const auto ended = ChildProcess::HasEnded(pid)) {
            *hasEnded = true;
            *isOpened = *ended;
        }
        return *hasEnded || std::chrono::steady_clock::now() >= deadline;
    });
    if (!*hasEnded) {
        Current().Openers.push_back(*opener);
    }
    co_return *isOpened;
}

const std::string& Links::LastRequested() {
    return Current().Last;
}

void Links::RecordInstead() {
    Current().IsRecording = true;
}

void Links::FailRecorded(bool isFailing) {
    Current().IsRecordedFailing = isFailing;
}

const std::vector<std::string>& Links::Recorded() {
    return Current().Recorded;
}

} // namespace Corvel

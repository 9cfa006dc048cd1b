#include "engine/platform/Links.h"

#include "engine/data/Strings.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace Corvel {
namespace {

struct Requests {
    std::string Last;
    bool IsRecording = false;
    std::vector<std::string> Recorded;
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

} // namespace

bool Links::Open(const std::string& url) {
    if (!IsSafe(url)) {
        return false;
    }
    Requests& requests = Current();
    requests.Last = url;
    if (requests.IsRecording) {
        requests.Recorded.push_back(url);
        return true;
    }
    // The opener is started with the link as its one argument.
    return HasDesktop() && SDL_OpenURL(url.c_str()) == 0;
}

const std::string& Links::LastRequested() {
    return Current().Last;
}

void Links::RecordInstead() {
    Current().IsRecording = true;
}

const std::vector<std::string>& Links::Recorded() {
    return Current().Recorded;
}

} // namespace Corvel

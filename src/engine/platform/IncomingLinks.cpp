/*
 * Stores the launch link to be read at any time, whereas a link passed to Open goes straight to
 * the event and is not stored here.
 */
#include "engine/platform/IncomingLinks.h"

#include "engine/runtime/ShutdownEvent.h"

#include <utility>

namespace Corvel {
namespace {

std::string& Launch() {
    static std::string url;
    return url;
}

} // namespace

const std::string& IncomingLinks::LaunchLink() {
    return Launch();
}

void IncomingLinks::SetLaunchLink(std::string url) {
    Launch() = std::move(url);
}

Event<std::string>& IncomingLinks::Opened() {
    return Engine::EventUntilShutdown<IncomingLinks, std::string>();
}

void IncomingLinks::Open(const std::string& url) {
    Opened().Raise(url);
}

} // namespace Corvel

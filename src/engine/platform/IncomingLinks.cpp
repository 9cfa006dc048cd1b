#include "engine/platform/IncomingLinks.h"

#include "engine/runtime/Engine.h"

#include <memory>
#include <utility>

namespace Corvel {
namespace {

std::string& Launch() {
    static std::string url;
    return url;
}

std::unique_ptr<Event<std::string>>& OpenedEvent() {
    static std::unique_ptr<Event<std::string>> event;
    return event;
}

} // namespace

const std::string& IncomingLinks::LaunchLink() {
    return Launch();
}

void IncomingLinks::SetLaunchLink(std::string url) {
    Launch() = std::move(url);
}

Event<std::string>& IncomingLinks::Opened() {
    auto& event = OpenedEvent();
    if (!event) {
        Engine::AtShutdown([] { OpenedEvent().reset(); });
        event = std::make_unique<Event<std::string>>();
    }
    return *event;
}

void IncomingLinks::Open(const std::string& url) {
    Opened().Raise(url);
}

} // namespace Corvel

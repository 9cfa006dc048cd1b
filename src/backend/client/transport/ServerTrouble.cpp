/*
 * Keeps one list of the troubles reported in this run, raises an event for each new kind, and
 * remembers how far the list has been handed out.
 */
#include "backend/client/transport/ServerTrouble.h"

#include "engine/runtime/Engine.h"

#include <algorithm>
#include <utility>

namespace Corvel::Backend {
namespace {

struct Troubles {
    Event<ServerTroubleReport> Reported;
    std::vector<ServerTroubleReport> SoFar;
    // Index of the first report not yet taken, never beyond the size of `SoFar`.
    size_t Told = 0;
};

Troubles& State() {
    static Troubles troubles;
    static bool isReset = true;
    // Registers the clean-up once per run; the clean-up sets the flag again, so the next run
    // registers its own. Subscribers to `Reported` are not cleared.
    if (std::exchange(isReset, false)) {
        Engine::AtShutdown([] {
            troubles.SoFar.clear();
            troubles.Told = 0;
            isReset = true;
        });
    }
    return troubles;
}

} // namespace

bool ServerTrouble::Report(ServerTroubleKind kind, std::string target) {
    auto& troubles = State();
    // Only the kind counts: a second `NoAnswer` for another target is dropped.
    if (std::ranges::find(troubles.SoFar, kind, &ServerTroubleReport::Kind) != troubles.SoFar.end()) {
        return false;
    }
    troubles.SoFar.push_back({kind, std::move(target)});
    // A copy, since a subscriber may report another.
    const auto report = troubles.SoFar.back();
    troubles.Reported.Raise(report);
    return true;
}

Event<ServerTroubleReport>& ServerTrouble::Reported() {
    return State().Reported;
}

std::vector<ServerTroubleReport> ServerTrouble::TakeUntold() {
    auto& troubles = State();
    std::vector<ServerTroubleReport> untold(troubles.SoFar.begin() + troubles.Told, troubles.SoFar.end());
    // With three reports and `Told` at 1, two are returned and `Told` becomes 3.
    troubles.Told = troubles.SoFar.size();
    return untold;
}

const std::vector<ServerTroubleReport>& ServerTrouble::SoFar() {
    return State().SoFar;
}

} // namespace Corvel::Backend

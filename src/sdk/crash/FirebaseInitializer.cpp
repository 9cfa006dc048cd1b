/*
 * Keeps one completion source that Start completes and Subscribe listens to, so the order of the
 * two calls does not matter.
 */
#include "sdk/crash/FirebaseInitializer.h"

#include "engine/async/Task.h"
#include "engine/runtime/UntilShutdown.h"

namespace Corvel::Sdk {
namespace {

struct Gate {
    CompletionSource<> Started;
};

} // namespace

void FirebaseInitializer::Subscribe(std::function<void(bool)> callback) {
    const Task<> started = Engine::UntilShutdown<Gate>().Started.GetTask();
    started.OnOutcome([callback = std::move(callback)](const auto* outcome) {
        // Any outcome other than success leaves the callback uncalled.
        if (outcome->Status() == TaskStatus::Succeeded) {
            callback(true);
        }
    });
}

void FirebaseInitializer::Start() {
    Engine::UntilShutdown<Gate>().Started.TrySetResult();
}

} // namespace Corvel::Sdk

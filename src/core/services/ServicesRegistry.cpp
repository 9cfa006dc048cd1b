/*
 * Keeps the controllers that have woken, in that order, and starts them in two passes:
 * InitializeSelf on all of them, then InitializeChildren.
 */
#include "core/services/ServicesRegistry.h"

#include "core/services/AbstractChildServiceController.h"

namespace Corvel {
namespace {

std::vector<Handle<AbstractChildServiceController>> woken;

} // namespace

void ServicesRegistry::RegisterServiceController(AbstractChildServiceController& controller) {
    woken.emplace_back(controller);
}
void ServicesRegistry::UnregisterServiceController(AbstractChildServiceController& controller) {
    std::erase(woken, &controller);
}

void ServicesRegistry::InitializeServices() {
    // The copy keeps the loops steady when a controller joins or leaves the list during a step.
    const auto controllers = woken;
    for (const auto step :
         {&AbstractChildServiceController::InitializeSelf, &AbstractChildServiceController::InitializeChildren}) {
        for (const auto& controller : controllers) {
            // A controller whose id was taken destroys itself in the first pass, so its handle is
            // tested again in the second.
            if (controller) {
                (*controller.*step)();
            }
        }
    }
}

void ServicesRegistry::ResetStaticState() {
    woken.clear();
}

} // namespace Corvel

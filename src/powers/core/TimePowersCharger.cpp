/*
 * Charges once per update, unless paused or refused by CanCharge.
 */
#include "powers/core/TimePowersCharger.h"

namespace Corvel {

void TimePowersCharger::Update() {
    // The pause is tested first because CanCharge may restart the counted time.
    if (!_isPaused && CanCharge()) {
        Charge();
    }
}

} // namespace Corvel

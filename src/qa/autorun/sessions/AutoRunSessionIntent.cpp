/*
 * Holds the mark as one stored boolean; clearing writes false and leaves the key in place, and
 * consuming reads before it clears so that the caller still learns the old value.
 */
#include "qa/autorun/sessions/AutoRunSessionIntent.h"

#include "core/storage/VandorStorage.h"

namespace Corvel {

bool AutoRunSessionIntent::IsPending() {
    return VandorStorage::GetBool(PendingKey);
}

void AutoRunSessionIntent::SetPending() {
    VandorStorage::SetBool(PendingKey, true);
}

void AutoRunSessionIntent::Clear() {
    VandorStorage::SetBool(PendingKey, false);
}

bool AutoRunSessionIntent::ConsumePending() {
    const bool isPending = IsPending();
    if (isPending) {
        Clear();
    }
    return isPending;
}

} // namespace Corvel

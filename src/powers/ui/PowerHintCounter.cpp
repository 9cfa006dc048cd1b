/*
 * Counts hint showings in VandorStorage and sets a session flag once the count exceeds
 * MaxTimesShown.
 */
#include "powers/ui/PowerHintCounter.h"

#include "core/storage/VandorStorage.h"

namespace Corvel {

namespace {

constexpr const char* TimesShownKey = "PowerUIProgressView.TimesTextShown";

} // namespace

int PowerHintCounter::TimesHintShown() {
    return VandorStorage::GetInt(TimesShownKey, 0);
}

void PowerHintCounter::CountHintShown() {
    const int times = TimesHintShown() + 1;
    VandorStorage::SetInt(TimesShownKey, times);
    VandorStorage::Save();
    // If the maximum were 3, the fourth showing would set the flag.
    if (times > MaxTimesShown) {
        _isShownThisSession = true;
    }
}

} // namespace Corvel

/*
 * Measures the time before audio ads may play by adding up the seconds between calls of
 * `UpdateTimer`, the only place where the end is noticed. The first period's total is kept in
 * `Preferences`, while the later one starts from zero with each object.
 */
#include "sdk/audioads/AudioAdsGracePeriod.h"

#include "engine/data/DateTime.h"
#include "engine/data/Preferences.h"

namespace Corvel::Sdk {

namespace {

constexpr std::string_view EndedKey = "FirstGracePeriodEnded";
constexpr std::string_view TotalTimeKey = "FirstGracePeriodTotalTime";

} // namespace

AudioAdsGracePeriod::AudioAdsGracePeriod(int firstAudioAdGracePeriod, int nextAudioAdGracePeriod)
    : _firstAudioAdGracePeriod(firstAudioAdGracePeriod), _nextAudioAdGracePeriod(nextAudioAdGracePeriod) {
    StartTimer();
}

void AudioAdsGracePeriod::StartTimer() {
    _gameStartTimeStamp = DateTime::UtcNow().ToUnixSeconds();
}

void AudioAdsGracePeriod::UpdateTimer() {
    if (_hasEnded) {
        return;
    }
    // A clock that was set back adds 0 instead of a negative time.
    const auto seconds =
        static_cast<int>(std::max<std::int64_t>(0, DateTime::UtcNow().ToUnixSeconds() - _gameStartTimeStamp));
    StartTimer();
    _sessionTotalElapsedTime += seconds;
    if (Preferences::GetInt(EndedKey) != 0) {
        _hasEnded = _sessionTotalElapsedTime >= _nextAudioAdGracePeriod;
        return;
    }
    const int total = Preferences::GetInt(TotalTimeKey) + seconds;
    // Ending the first period also ends the wait for this object; the next period applies from the
    // next object on.
    _hasEnded = total >= _firstAudioAdGracePeriod;
    Preferences::SetInt(TotalTimeKey, total);
    Preferences::SetInt(EndedKey, _hasEnded ? 1 : 0);
}

// Clears only the stored progress, so an object that has already ended stays ended.
void AudioAdsGracePeriod::ForceReset() {
    Preferences::SetInt(EndedKey, 0);
    Preferences::SetInt(TotalTimeKey, 0);
}

} // namespace Corvel::Sdk

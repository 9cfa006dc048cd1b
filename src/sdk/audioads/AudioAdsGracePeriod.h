#pragma once

#include <cstdint>

namespace Corvel::Sdk {

/// The time without audio ads: a first one that is counted across sessions, and after that one for each session.
class AudioAdsGracePeriod {
public:
    AudioAdsGracePeriod(int firstAudioAdGracePeriod, int nextAudioAdGracePeriod);

    bool GracePeriodEnded() const { return _hasEnded; }
    void StartTimer();
    /// Counts the time since the start or the last update.
    void UpdateTimer();
    static void ForceReset();

private:
    int _firstAudioAdGracePeriod;
    int _nextAudioAdGracePeriod;
    std::int64_t _gameStartTimeStamp = 0;
    int _sessionTotalElapsedTime = 0;
    bool _hasEnded = false;
};

} // namespace Corvel::Sdk

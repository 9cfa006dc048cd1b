#pragma once

namespace Corvel::Sdk {

/// Remembers where the player came from and how many videos they watch, for the servers' choice of segments.
class DravelSegmentationManager {
public:
    /// Listens to analytics, and adds what it knows to the SDK's parameters.
    static void Start();

    /// Over this month and the `months - 1` before it.
    static int GetWatchedRewardedVideos(int months);
    /// Over the last three sessions, this one included.
    static float GetAverageRewardedVideosPerSession();
};

} // namespace Corvel::Sdk

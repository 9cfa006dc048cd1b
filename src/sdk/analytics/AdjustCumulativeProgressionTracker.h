#pragma once

namespace Corvel {

/// Sums up what a player does in the first country, and reports each sum for attribution once it is high enough.
class AdjustCumulativeProgressionTracker {
public:
    /// The first country is 1.
    static void OnCountryEntered(int countryIndex);
    static void OnCountryCompleted();

    static void AddKills(int kills);
    static void AddZonesCreated(int zones);
    static void AddScore(float score);
    static void MarkBonusGamePlayed();
};

} // namespace Corvel

#pragma once

#include "features/RemoteBounds.h"

#include <string_view>

namespace Corvel {

/// What the bonus round's remote numbers may be: a spacing finer than this fills the grid past what a frame can
/// lay out, and a round is a matter of seconds.
struct BonusGameBounds {
    static constexpr float LeastSpacing = 1.f;
    static constexpr float MostSpacing = 50.f;
    static constexpr float LeastSeconds = 0.f;
    static constexpr float MostSeconds = 300.f;
    static constexpr float MostAddedSeconds = 60.f;

    /// The fields that both forms of the round's configuration share, each a number or a list by games played.
    template <class T>
    static void BoundRound(std::string_view record, T& pickupsMinDistance, T& duration, T& additionalTimeForRv) {
        RemoteBounds::Bound(record, "BonusGamePickupsMinDistance", pickupsMinDistance, LeastSpacing, MostSpacing);
        RemoteBounds::Bound(record, "BonusGameDuration", duration, LeastSeconds, MostSeconds);
        RemoteBounds::Bound(record, "AdditionalTimeForRV", additionalTimeForRv, LeastSeconds, MostSeconds);
    }
};

} // namespace Corvel

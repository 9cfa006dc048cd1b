#pragma once

namespace Corvel {

/// What the bonus round's remote numbers may be: a spacing finer than this fills the grid past what a frame can
/// lay out, and a round is a matter of seconds.
struct BonusGameBounds {
    static constexpr float LeastSpacing = 1.f;
    static constexpr float MostSpacing = 50.f;
    static constexpr float LeastSeconds = 1.f;
    static constexpr float MostSeconds = 300.f;
    static constexpr float MostAddedSeconds = 60.f;
};

} // namespace Corvel

#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "online/simulation/model/Types.h"

#include <string_view>

namespace Corvel {
class Renderer;
class Tween;
} // namespace Corvel

namespace Corvel::Simulation {
class Frame;
} // namespace Corvel::Simulation

namespace Corvel::Online {

/// How the spectator overview behaves while the local player is dead. The in-match notices set the last three when
/// they start; the party's debug menu toggles the flags.
struct SpectatorViewOptions {
    static inline bool OverviewEnabled = true;
    static inline bool OverviewInstantZoom = true;
    static inline float OverviewSnapDelaySeconds = 0.1f;
    static inline float OverviewZoomSeconds = 0.6f;

    static void ResetStatics();
};

/// A death that a predicted frame showed early, until the verified frames confirm it or pass it by.
struct PredictedDeathHelper {
    bool IsDeathVisualsSet = false;
    int PredictedDeathFrame = -1;
    bool IsDeathVerified = false;

    void Reset() { *this = {}; }
    /// The verified frames went past the predicted death, and it did not come.
    bool IsMispredicted(int verifiedFrameNumber) const {
        return IsDeathVisualsSet && !IsDeathVerified && PredictedDeathFrame + 1 < verifiedFrameNumber;
    }
};

namespace LocalPlayerViewUtils {

/// The player whom this client sees as itself, or its trail or zone. A cheat may hand that part to another player.
bool IsLocalViewTarget(const Simulation::Frame* frame, Simulation::Entity entity);

} // namespace LocalPlayerViewUtils

namespace LockstepUtils {

/// The verified frame of the match that is running, for code outside the entity views.
const Simulation::Frame* TryGetVerifiedFrame();

} // namespace LockstepUtils

namespace ViewUtils {

/// A point of the match in the picture's units, as it is.
inline Vector2 ToView(Simulation::FixedVector2 point) {
    return {point.X.AsFloat(), point.Y.AsFloat()};
}

void SetColor(Renderer& renderer, Color color);
void SetFloat(Renderer& renderer, std::string_view property, float value);
/// A positive offset starts the tween that far in; zero or less delays it by as much.
void ApplyStartOffset(Tween& tween, float offset);

} // namespace ViewUtils

} // namespace Corvel::Online

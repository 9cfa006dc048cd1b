/*
 * Finds the local player's team seat and turns it into a screen-up vector, and measures such a
 * vector's angle from world up. The resolved vector is either world up or its opposite; an empty
 * result means that the frame or the local team player is not there.
 */
#include "online/views/common/TeamViewOrientation.h"

#include "online/simulation/Frame.h"
#include "online/simulation/spawn/SpawnPositionResolver.h"
#include "online/simulation/teams/TeamUtils.h"

#include <cmath>

namespace Corvel::Online::TeamViewOrientation {

using namespace Simulation;

namespace {

constexpr Vector3 WorldUp{0.f, 1.f, 0.f};
constexpr float RollThresholdDegrees = 0.1f;

} // namespace

std::optional<Entity> TryGetLocalTeamPlayer(const Frame& frame) {
    for (const Entity player : frame.Filter<PlayerTeam, PlayerLink>()) {
        if (frame.Context().IsLocalPlayer(frame.Get<PlayerLink>(player).PlayerRef)) {
            return player;
        }
    }
    return std::nullopt;
}

std::optional<Vector3> TryResolveScreenUp(const Frame* frame) {
    if (!frame) {
        return std::nullopt;
    }
    if (!frame->Config().IsTeamBattle()) {
        return WorldUp;
    }
    const auto player = TryGetLocalTeamPlayer(*frame);
    if (!player) {
        return std::nullopt;
    }
    constexpr int TwoTeams = 2;
    const auto seat = TeamUtils::TryResolveSeat(*frame, *player);
    // Flips only when there are exactly two teams and this seat's side has a positive Y; an
    // unresolved seat keeps world up.
    if (seat && TeamUtils::ResolveComposition(frame->Config()).TeamCount == TwoTeams &&
        PlayerSpawnUtils::TeamSideDirection(seat->TeamId, TwoTeams).Y > 0) {
        return Vector3{0.f, -1.f, 0.f};
    }
    return WorldUp;
}

bool HasRoll(Vector3 screenUp) {
    constexpr float Tiny = 1e-15f;
    if (Magnitude(screenUp) < Tiny) {
        return false;
    }
    // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
    const float cosine = std::clamp(Dot(Normalized(screenUp), WorldUp), -1.f, 1.f);
    return std::acos(cosine) * Math::Rad2Deg > RollThresholdDegrees;
}

float GetRollDegrees(Vector3 screenUp) {
    constexpr float TinySquared = 1e-30f;
    const Vector2 up{screenUp.x, screenUp.y};
    if (SqrMagnitude(up) < TinySquared) {
        return 0.f;
    }
    // atan2 measures from the x axis, hence the 90 degrees. Down gives -90 - 90 = -180, which
    // wraps to 180, so results stay above -180 and at most 180.
    float degrees = std::atan2(up.y, up.x) * Math::Rad2Deg - 90.f;
    if (degrees <= -180.f) {
        degrees += 360.f;
    }
    return degrees;
}

} // namespace Corvel::Online::TeamViewOrientation

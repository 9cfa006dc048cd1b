/*
 * Steers a bot along a fixed list of points by an index that moves on by at most one point per
 * tick. Initialize comes before SetPath, which starts the first leg at the player's position.
 */
#include "gameplay/bots/brains/PredefinedPathAIController.h"

#include "gameplay/match/player/PlayerBase.h"

namespace Corvel {
namespace {

constexpr float ReachDistance = 5.5f;

} // namespace

void PredefinedPathAIController::Initialize(PlayerBase& player) {
    _player = player;
}

void PredefinedPathAIController::SetPath(PointSpan path, bool loop) {
    _path.assign(path.begin(), path.end());
    _loop = loop;
    _currentIndex = 0;
    _segmentStart = Position();
    _previousPlayerPosition = Position();
}

void PredefinedPathAIController::UpdateAI() {
    if (!_player || _path.empty()) {
        return;
    }
    const Vector2 target = _path[_currentIndex];
    if (Distance(Position(), target) <= ReachDistance || HasPassedWaypoint(target)) {
        _segmentStart = target;
        _currentIndex = NextIndex();
    }
    _previousPlayerPosition = Position();
}

Vector2 PredefinedPathAIController::Position() const {
    return _player ? _player->Position2D() : Vector2{};
}

std::size_t PredefinedPathAIController::NextIndex() const {
    // With three points, index 2 leads to 0 in a loop and otherwise stays 2. The path must not be
    // empty.
    return _loop ? (_currentIndex + 1) % _path.size() : std::min(_currentIndex + 1, _path.size() - 1);
}

bool PredefinedPathAIController::HasPassedWaypoint(Vector2 target) const {
    const Vector2 leg = target - _segmentStart;
    // On a leg from (0, 0) to (10, 0), going from (9, 8) to (11, 8) turns the product from -10 to
    // 10: passed, though never within reach.
    return Dot(Position() - target, leg) >= 0.f && Dot(_previousPlayerPosition - target, leg) < 0.f;
}

} // namespace Corvel

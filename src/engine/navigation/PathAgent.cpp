/*
 * Keeps one path request and answers it from the agent's update: it searches, straightens the
 * points if the node has an enabled modifier, then calls back.
 */
#include "engine/navigation/PathAgent.h"

#include "engine/navigation/Pathfinder.h"
#include "engine/navigation/RaycastModifier.h"
#include "engine/scene/Node.h"

#include <utility>

namespace Corvel {

int PathAgent::StartPath(Vector2 start, Vector2 end, Callback onComplete) {
    _start = start;
    _end = end;
    _onComplete = std::move(onComplete);
    _isWaiting = static_cast<bool>(_onComplete);
    // A newer request overwrites the older one, whose callback is dropped uncalled.
    return ++_requestId;
}

void PathAgent::OnUpdate() {
    Pathfinder* pathfinder = Pathfinder::Active();
    if (IsDone() || !pathfinder || pathfinder->Graph().Width() == 0) {
        return;
    }
    _path.Id = _requestId;
    _path.ErrorText = pathfinder->FindPath(_start, _end, _path.Points) ? "" : "The graph has no walkable node.";
    const auto modifier = Owner().Get<RaycastModifier>();
    if (modifier && modifier->IsEnabled()) {
        RaycastModifier::Apply(pathfinder->Graph(), _path.Points);
    }
    // The callback may ask for the next path.
    _isWaiting = false;
    // The member is emptied before the call, so a callback stored by a nested `StartPath`
    // survives.
    std::exchange(_onComplete, nullptr)(_path);
}

} // namespace Corvel

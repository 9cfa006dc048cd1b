#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Corvel {

/// The answer to a path request.
struct NavPath {
    int Id = 0;
    /// Empty on success.
    std::string_view ErrorText;
    std::vector<Vector2> Points;

    bool HasError() const { return !ErrorText.empty(); }
};

/// Asks for paths, one at a time. The answer comes in the agent's next update in which there is a `Pathfinder` with a
/// grid, never inside the call. A request that is cancelled or superseded gets no answer.
class PathAgent final : public Component {
public:
    using Callback = std::function<void(const NavPath&)>;

    /// Answers the id that the path will carry. Cancel before anything that `onComplete` captures goes away.
    int StartPath(Vector2 start, Vector2 end, Callback onComplete);
    void CancelCurrentPathRequest() {
        _onComplete = nullptr;
        _isWaiting = false;
    }
    bool IsDone() const { return !_isWaiting; }

protected:
    void OnUpdate() override;

private:
    /// Whether `_onComplete` waits to be called. Every player has an agent and most updates find it with nothing to
    /// do: they learn that from the component's first cache line, which the update reads anyway, where this lies.
    bool _isWaiting = false;
    Vector2 _start{};
    Vector2 _end{};
    int _requestId = 0;
    Callback _onComplete;
    NavPath _path;
};

} // namespace Corvel

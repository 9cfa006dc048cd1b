#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Camera;

/// A hidden canvas with one of everything that the interface draws, which is rendered twice and put away.
class UiShaderCanvasPrewarmer final : public Component {
public:
    /// Inactive until it draws.
    static Ref<UiShaderCanvasPrewarmer> Build(Node& parent, Camera& camera);

    /// Answers how many samples it drew.
    Task<int> Draw(CancellationToken token);

private:
    void RebuildAndRender() const;

    Handle<Camera> _camera;
    int _variantCount = 0;
};

} // namespace Corvel

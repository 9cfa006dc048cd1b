#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Corvel {

class Camera;
class RawImage;
class RenderTexture;

/// The ground on which a measuring tool plays: a place far from the game's world, seen by a camera of its own whose
/// picture covers the whole screen, under the tool's own controls. Closing it unloads its scene.
class BenchmarkStage final : public Component {
public:
    static constexpr int StageLayer = 30;
    /// Above the game's own canvases, below the debug menu.
    static constexpr int PictureSortingOrder = 31000;
    static constexpr int ControlsSortingOrder = 31001;

    /// `halfHeight` is how much of the world the camera sees above and below its middle.
    static Ref<BenchmarkStage> Build(Node& parent, std::string name, float halfHeight);

    /// The tool's own canvas over the stage's picture, headed by its title and a button that closes the stage.
    /// Answers the canvas, on which the tool lays out its panels.
    Node& BuildControls(const std::string& title);

    /// Where the tool puts what it measures. It lies on the stage's layer.
    Node& World() const;
    const Handle<Camera>& GetCamera() const { return _camera; }
    /// Unloads the stage's scene at the end of the frame.
    void Close();

private:
    void OnUpdate() override;
    void FitPicture();

    Handle<Node> _world;
    Handle<Camera> _camera;
    Handle<RawImage> _picture;
    Ref<RenderTexture> _target;
};

} // namespace Corvel

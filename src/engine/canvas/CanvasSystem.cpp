/*
 * Keeps a list of plain pointers to the canvases that add themselves and must remove themselves.
 * An update brings the root canvases up to date first and flushes the layouts after them. The
 * overlay camera is created on demand and refitted to the screen at each request.
 */
#include "engine/canvas/CanvasSystem.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/input/PointerRouter.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"

namespace Corvel {
namespace {

constexpr float OverlayDepth = 1000.f;
constexpr float OverlayRange = 2000.f;

std::vector<Canvas*> canvases;
Handle<Camera> overlayCamera;

Camera& CreateOverlayCamera() {
    Node& node = Scenes::Persistent().Root().CreateChild("OverlayCamera");
    auto& camera = node.Add<Camera>();
    camera.SetOrthographic(true);
    // The camera sits at a depth of 0, so planes on both sides keep canvases in front of and
    // behind it in view.
    camera.SetClipPlanes(-OverlayRange, OverlayRange);
    camera.SetClearMode(CameraClear::Depth);
    camera.SetCullingMask(0);
    camera.SetDepth(OverlayDepth);
    camera.SetDrawsInterface(true);
    return camera;
}

} // namespace

void CanvasSystem::Update() {
    for (Canvas* canvas : canvases) {
        if (canvas->IsRoot()) {
            canvas->UpdateRoot();
        }
    }
    Layout::Flush();
}

void CanvasSystem::Reset() {
    PointerRouter::Reset();
    Layout::Flush();
    overlayCamera = {};
}

const std::vector<Canvas*>& CanvasSystem::Canvases() {
    return canvases;
}

Handle<Camera> CanvasSystem::OverlayCamera() {
    if (!overlayCamera) {
        overlayCamera = CreateOverlayCamera();
    }
    const Vector2 middle = Screen::Size() * 0.5f;
    // Half the height, seen from the middle, makes a world unit a pixel: a 1920 by 1080 screen
    // gives the position (960, 540) and the size 540.
    overlayCamera->SetOrthographicSize(middle.y);
    overlayCamera->Owner().SetPosition({middle, 0.f});
    return overlayCamera;
}

void CanvasSystem::Add(Canvas& canvas) {
    Engine::AtShutdown(Reset);
    canvases.push_back(&canvas);
}

void CanvasSystem::Remove(Canvas& canvas) {
    std::erase(canvases, &canvas);
}

} // namespace Corvel

/*
 * Renders a camera into a screen-sized texture shown by a picture, checking the size on each
 * update.
 */
#include "qa/benchmarks/BenchmarkStage.h"

#include "engine/canvas/RawImage.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"

namespace Corvel {

Node& BenchmarkStage::World() const {
    return *_world;
}

void BenchmarkStage::Close() {
    // An owner below its scene's root takes the whole scene with it; one that is the root, or has
    // no scene, is destroyed alone.
    if (const Handle<Scene> scene = Owner().GetScene(); scene && &scene->Root() != &Owner()) {
        Scenes::UnloadAsync(scene).Forget();
        return;
    }
    Destroy(Owner());
}

void BenchmarkStage::OnUpdate() {
    FitPicture();
}

void BenchmarkStage::FitPicture() {
    const int width = std::max(1, Screen::Width());
    const int height = std::max(1, Screen::Height());
    if (_target && _target->Width() == width && _target->Height() == height) {
        return;
    }
    // Camera and picture must switch together, or the picture would keep showing the old texture.
    _target = MakeRef<RenderTexture>(width, height);
    _camera->SetTargetTexture(_target);
    _picture->SetTexture(_target);
}

} // namespace Corvel

#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/object/Object.h"
#include "engine/render/Bitmap.h"

#include <atomic>
#include <memory>
#include <span>

namespace Corvel {

class Camera;
class Material;
class PropertyBlock;
class Renderer;
class RenderTexture;
class Texture;
struct ListedRenderer;

struct RenderStats {
    int draws = 0;
    int triangles = 0;
};

/// Done once the device has drawn, beside the main loop, what `Rendering::CompileAhead` was given.
class CompileProgress {
public:
    CompileProgress() = default;
    explicit CompileProgress(std::shared_ptr<const std::atomic<int>> left) : _left(std::move(left)) {}

    bool IsDone() const { return !_left || _left->load() <= 0; }

private:
    std::shared_ptr<const std::atomic<int>> _left;
};

/// Draws the cameras. With no graphics device everything still works, and nothing is drawn.
class Rendering {
public:
    /// Once a frame, drawn or not: works out which renderers are seen, and tells those that changed.
    static void UpdateVisibility();
    /// False only when every active camera that draws the layer has the box wholly out of view. For work that only
    /// shows, to be left until something could see it.
    static bool MayBeSeen(const Bounds& box, int layer);
    /// The same for anything within `reach` of `centre`.
    static bool MayBeSeen(Vector3 centre, float reach, int layer);
    /// Draws every active camera. The host calls it after the frames that it wants to show.
    static void DrawCameras();
    static void Reset();

    /// These act at once. No target means the screen.
    static void Clear(RenderTexture* target, Color color);
    static void Blit(const Texture& source, RenderTexture* target, const Material* material = nullptr);
    static Bitmap ReadPixels(RenderTexture* target = nullptr);
    /// Compiles the material's shader ahead of its first draw.
    static void WarmUp(const Material& material);
    /// Has the driver compile, on threads of its own while the frames go on, what drawing each material on a quad
    /// into the target will need, where the device has helpers for that; done at once where it has none.
    static CompileProgress CompileAhead(std::span<const Ref<Material>> materials, const RenderTexture& target);
    /// The start has prewarmed all that it prewarms: once that is compiled, the window need not compile beside the
    /// main loop at the next start.
    static void FinishCompilingAhead();

    /// Values for every shader whose material does not set them.
    static PropertyBlock& Globals();
    /// Samples a pixel on the screen: 1 turns edge smoothing off.
    static int AntiAliasing();
    /// What the last `DrawCameras` sent to the device.
    static RenderStats Stats();
    /// How often something of the world was found drawn over the interface: on the screen by a camera of the world
    /// that comes after one of the interface, or on a layer that a camera of the world draws by a camera of the
    /// interface. Each frame is checked, drawn or not; the first of each kind is logged as an error.
    static int OrderFaults();

private:
    friend class Camera;
    friend class Renderer;

    static void Add(Renderer& renderer);
    static void Remove(Renderer& renderer);
    /// Brings the renderer's entry up to date with its state, in the list that it now belongs to.
    static void Restate(Renderer& renderer);
    static ListedRenderer Take(Renderer& renderer);
    /// Answers whether it now rests.
    static bool Refresh(const Renderer& renderer, ListedRenderer& listed);
    static void Place(Renderer& renderer, ListedRenderer listed);
    static void DrawCamera(Camera& camera);
    static void CollectDraws(Camera& camera);
    /// Looks, without drawing, for what the cameras after the interface's first one would draw of the world.
    static void CheckOrder();
    /// What a camera of the world does on the screen besides its renderers, once the interface has begun there.
    static void CheckLateWorldCamera(const Camera& camera);
};

} // namespace Corvel

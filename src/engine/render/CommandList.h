#pragma once

#include "engine/math/Color.h"
#include "engine/object/Object.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

#include <variant>
#include <vector>

namespace Corvel {

class Camera;
class MeshRenderer;
class StripRenderer;

/// Drawing steps recorded once and run in order, by a camera or at once. They start on the camera's target with the
/// camera's view; run at once, on the screen and in clip space.
class CommandList final : public Object {
public:
    /// Forgets the steps. If they drew into a texture and no frame was drawn meanwhile, they still run in the next
    /// frame that is, unless newer steps replace them: a skipped frame never leaves a stale picture.
    void Clear();
    bool IsEmpty() const { return _steps.empty(); }

    /// No target means the screen.
    void SetTarget(Ref<RenderTexture> target);
    /// Wipes colour, depth and stencil.
    void ClearTarget(Color color);
    void SetViewProjection(const Matrix4& view, const Matrix4& projection);
    void DrawMesh(Ref<Mesh> mesh, const Matrix4& transform, Ref<Material> material, int subMesh = 0,
                  PropertyBlock properties = {});
    /// The renderer's mesh where it stands now, with its values; by default with its first material.
    void DrawRenderer(MeshRenderer& renderer, Ref<Material> material = nullptr, int subMesh = 0);
    /// A line or trail as it stands now, laid flat in its node's plane, with its first material. Nothing for one of
    /// fewer than two points.
    void DrawRenderer(StripRenderer& renderer);
    /// Stretches the texture over the target.
    void Blit(Ref<Texture> source, Ref<Material> material = nullptr);

    void Execute(const Camera* camera = nullptr);

private:
    struct TargetStep {
        Ref<RenderTexture> target;
    };
    struct ClearStep {
        Color color;
    };
    struct ViewStep {
        Matrix4 view;
        Matrix4 projection;
    };
    struct DrawStep {
        Ref<Mesh> mesh;
        int subMesh;
        Ref<Material> material;
        DrawInstance instance;
        PropertyBlock properties;
    };
    struct BlitStep {
        Ref<Texture> source;
        Ref<Material> material;
    };
    using Step = std::variant<TargetStep, ClearStep, ViewStep, DrawStep, BlitStep>;

    void Run(const TargetStep& step);
    void Run(const ClearStep& step);
    void Run(const ViewStep& step);
    void Run(const DrawStep& step);
    void Run(const BlitStep& step);

    std::vector<Step> _steps;
    std::vector<Step> _skipped;
    bool _owesTexture = false;
    RenderTexture* _runningTarget = nullptr;
    PropertyBlock _runningView;
};

} // namespace Corvel

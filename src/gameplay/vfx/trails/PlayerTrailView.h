#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class IVfxColorProvider;
class Material;
class ProceduralLineRenderer;

/// A player's trail as the player sees it. Positions count by their x and y alone.
class PlayerTrailView final : public AsyncBehaviour {
public:
    static Ref<PlayerTrailView> Build(Node& parent);

    /// A highlight material draws a band along both sides.
    void Setup(int playerId, const Ref<Material>& highlightMaterial = nullptr);

    void InitTrail(Vector3 start, Vector3 current);
    void AppendPoint(Vector3 position);
    void UpdateLeadingPoint(Vector3 position);
    void ClearTrail();
    int PointCount() const;
    Vector3 GetPosition(int index) const;

    void SetTrailColor(Ref<IVfxColorProvider> colorProvider);
    void SetKeepMaterialAlpha(bool keep);
    Color GetTrailColor() const;
    void SetTrailMaterial(const Ref<Material>& material);
    Ref<Material> GetTrailMaterial() const;
    void SetOverlapRenderQueue(int renderQueue);
    void SetWidthMultiplier(float multiplier);
    /// Animated, it answers a tween that makes the change in one step; otherwise none.
    Tween SetTrailScale(float playerScale, float trailWidthMultiplier, bool animate = false);
    /// The trail cuts through every zone but the one of this id.
    void SetStencilRef(int id);
    void SetVisible(bool visible);

private:
    void OnDispose() override;

    Handle<ProceduralLineRenderer> _line;
};

} // namespace Corvel

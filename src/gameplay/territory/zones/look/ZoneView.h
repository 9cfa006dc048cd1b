#pragma once

#include "core/services/CachedService.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Polygon.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <optional>
#include <vector>

namespace Corvel {

class Material;
class Mesh;
class MeshRenderer;
class Renderer;
class SmoothZoneBorderView;
class Texture;
class ZoneCornerGapsController;
class ZoneOverlayView;
class ZoneWallsView;

/// How a player's zone swells into view when the player appears.
struct ZoneIntroductionInflateConfig {
    AnimationCurve Curve = AnimationCurve::EaseInOut(0.f, -2.f, 1.f, 0.f);
    float Duration = 0.65f;
    float Delay = 0.55f;
};

/// The picture of a zone: a slab with a top, a darker underside and walls, and a bevelled border.
class ZoneView final : public Component {
public:
    static Ref<ZoneView> Build(Node& parent);

    /// False, and the old picture stays, for an outline of fewer than three points.
    bool Show(PointSpan outline, const Bounds& bounds);
    /// Shows nothing, no top, shade, border or walls, until an outline is shown again.
    void Clear();
    void ResetForReuse();

    const Handle<MeshRenderer>& Fill() const { return _zoneRenderer; }
    const Handle<MeshRenderer>& Shade() const { return _shadowRenderer; }

    void SetFillMaterial(Ref<Material> material);
    void SetStencilRef(int stencilRef);
    void SetShadowColor(Color color);
    /// Adds the material to the renderer's, or takes it away.
    static void ApplyReflectiveStencilMaterial(Renderer& renderer, const Ref<Material>& material, bool reflective);

    void ShowMultiplierOverlays(Vector2 origin, const Ref<Texture>& texture);
    void SetMultiplierOverlaysWave(float radius, float alpha);
    void HideMultiplierOverlays();

    /// Hides the zone, and after a moment has it swell from that point, or from where it is without one. Does nothing
    /// while the configuration has no duration.
    void PlayIntroductionInflateAnimation(std::optional<Vector2> origin);
    ZoneIntroductionInflateConfig& IntroductionInflateConfig() { return _introductionInflateConfig; }

    /// The mesh of an underside: `top` itself, or while corner gaps are mended a copy that reaches under the far walls.
    static Ref<Mesh> ShadeMeshFor(PointSpan outline, const Ref<Mesh>& top, Ref<Mesh>& saggedStorage);
    /// Empty while the feature is off, and zones have no walls.
    static Handle<ZoneCornerGapsController> CornerGaps();

private:
    void OnWake() override;

    void RestoreDefaultMaterials();
    void SetMeshes(const Ref<Mesh>& top, const Ref<Mesh>& underside);
    void SetShadeMesh(const Ref<Mesh>& underside);
    /// The shade of a new top. A sagged one is built once a camera could see it.
    Ref<Mesh> ShadeFor(PointSpan outline, const Ref<Mesh>& top);
    void BuildPendingShade();
    void RebuildEdges();
    void BuildEdges(PointSpan outline);
    void SetInflation(float inflate);

    Handle<MeshRenderer> _zoneRenderer;
    Handle<MeshRenderer> _shadowRenderer;
    Handle<SmoothZoneBorderView> _smoothZoneBorderView;
    Handle<ZoneWallsView> _zoneWallsView;
    Handle<ZoneOverlayView> _multiplierGroundOverlay;
    Handle<ZoneOverlayView> _multiplierShadowOverlay;

    Ref<Material> _defaultFillMaterial;
    Ref<Material> _uncutMaterial;
    Ref<Mesh> _saggedShadowMesh;
    /// The top whose sagged shade is not built yet, from the outline kept with the edges'.
    Ref<Mesh> _unsaggedTop;
    Tween _introductionInflateTween;
    ZoneIntroductionInflateConfig _introductionInflateConfig;

    /// The border and the walls are not built until somebody sees them, nor is the sagged shade: both from the
    /// outline last shown, kept while either waits.
    std::vector<Vector2> _pendingOutline;
    bool _areEdgesPending = false;
    Bounds _bounds;
};

} // namespace Corvel

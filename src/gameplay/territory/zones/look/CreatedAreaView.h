#pragma once

#include "engine/math/Color.h"
#include "engine/math/Polygon.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "gameplay/vfx/zones/ZoneCreationController.h"

#include <optional>
#include <vector>

namespace Corvel {

class Material;
class Mesh;
class MeshRenderer;
class ZoneWallsView;

/// Reveals the area that a capture added. The zone's own picture has that area already: a mask holds it back while a
/// copy of it comes in.
class CreatedAreaView final : public Component {
public:
    /// A capture whose zone has not been redrawn yet.
    struct Capture {
        std::vector<Vector2> Points;
        ZoneCreationData Data;
    };

    static Ref<CreatedAreaView> Build(Node& parent);

    std::optional<Capture> Pending;

    const Handle<MeshRenderer>& Top() const { return _createdMeshRenderer; }
    /// Draws with a copy of the zone's fill.
    void CopyMaterialFrom(const Material& fill, int stencilRef);
    void SetReflectiveStencilMaterial(const Ref<Material>& material, bool reflective);
    void SetShadeHeight(float height);

    /// Ends the reveal that is playing. False, and none begins, for fewer than three points.
    bool Play(PointSpan points, const ZoneCreationData& data, Color color, Color shadowColor);
    void Stop();
    void ResetForReuse();
    bool IsPlaying() const { return _createdTween.IsActive() && _createdTween.IsPlaying(); }
    /// Of the reveal that plays, from 0 to 1.
    float Progress() const;

private:
    void OnDestroy() override;

    Tween Sweep(ZoneCreationController& controller, const ZoneCreationData& data, Color color, Color shadowColor);
    Tween Lift();
    void EndCreatedAnim();
    void ReleaseShadowQueue();

    Handle<MeshRenderer> _createdMeshRenderer;
    Handle<MeshRenderer> _maskedMeshRenderer;
    Handle<MeshRenderer> _createdMeshShadowRenderer;
    Handle<ZoneWallsView> _zoneCreationWallsView;

    Ref<Mesh> _saggedShadowMesh;
    Tween _createdTween;
    bool _holdsCreationShadowQueue = false;
};

} // namespace Corvel

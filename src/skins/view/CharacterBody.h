#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "skins/view/SkinLODController.h"

namespace Corvel {

class CharacterMeshes;

/// Brings one level of detail to life: fetches its mesh, and tells the shader how it bends, steps and blinks.
class CharacterBody final : public Component {
public:
    /// `spine` is the bone whose tilt bends the body.
    CharacterBody(Ref<CharacterMeshes> meshes, SkinLODType level, Handle<Node> spine);

    /// Leaves the body's stride as it is while no camera could see anything within `reach` of `anchor` (its node or
    /// one above), and brings it back to life as soon as one could. For a figure that is mostly off the screen, whose
    /// position ten nodes down would otherwise be worked out in every frame; its renderer must be culled with the same
    /// anchor and reach. A reach of 0 ends it.
    void SetCullingReach(const Node& anchor, float reach);

private:
    /// After the spring chain has bent the spine.
    int UpdateOrder() const override { return 1100; }
    void OnWake() override;
    /// The mesh waits until now, so that a level which is dropped at once is never generated.
    void OnStart() override;
    void OnLateUpdate() override;

    bool MayBeSeen() const;
    void ShowPose(float seconds);
    /// For a body that a camera came to see after its late update, as a car that slides along its train then.
    void CatchUp();
    Vector2 Bend() const;
    float AdvanceStride(float seconds);
    /// The body's world scale along x.
    float ScaleAcross() const;
    float AdvanceEyelids(float seconds);

    // What the update of a body that is left alone reads comes first, so that it shares a cache line with the
    // component's own fields where it can.
    float _secondsToBlink = 0.f;
    float _eyelids = 0.f;
    float _cullingReach = 0.f;
    /// False while the body is left alone, so that the first stride back does not count the way gone meanwhile.
    bool _hasLastPosition = false;
    /// The stride of this frame was left alone.
    bool _isBehind = false;
    Handle<MeshRenderer> _renderer;
    Handle<const Node> _cullingAnchor;
    float _pace = 0.f;
    float _stridePhase = 0.f;
    Vector3 _lastPosition{0.f};
    Handle<Node> _spine;
    Ref<CharacterMeshes> _meshes;
    SkinLODType _level;
};

} // namespace Corvel

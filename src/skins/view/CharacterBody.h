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

private:
    /// After the spring chain has bent the spine.
    int UpdateOrder() const override { return 1100; }
    void OnWake() override;
    /// The mesh waits until now, so that a level which is dropped at once is never generated.
    void OnStart() override;
    void OnLateUpdate() override;

    Vector2 Bend() const;
    float AdvanceStride(float seconds);
    float AdvanceEyelids(float seconds);

    Ref<CharacterMeshes> _meshes;
    SkinLODType _level;
    Handle<Node> _spine;
    Handle<MeshRenderer> _renderer;
    Vector3 _lastPosition{0.f};
    float _pace = 0.f;
    float _stridePhase = 0.f;
    float _secondsToBlink = 0.f;
};

} // namespace Corvel

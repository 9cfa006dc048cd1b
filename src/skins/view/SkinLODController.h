#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class Material;
class MeshRenderer;

enum class SkinLODType { High = 0, Medium = 1, Low = 2, None = 3 };

struct SkinLOD {
    SkinLODType LODType = SkinLODType::High;
    Handle<Node> LODSceneObject;
};

/// Chooses a character's level of detail, once: the other levels are destroyed.
class SkinLODController final : public Component {
public:
    /// `rootSceneObject` is what the lowest level does without.
    SkinLODController(SkinLODType defaultLODType, std::vector<SkinLOD> skinLODs, Handle<Node> rootSceneObject = {});

    SkinLODType CurrentLOD() const { return _currentLOD; }
    Handle<MeshRenderer> GetRenderer(SkinLODType type) const;
    void ReplaceMaterial(const Ref<Material>& from, const Ref<Material>& to);
    void SetLOD(SkinLODType lodType);

private:
    SkinLODType _currentLOD;
    std::vector<SkinLOD> _skinLODs;
    Handle<Node> _rootSceneObject;
    /// The current level's renderer, as last found: every player's view asks for it in every frame.
    mutable Handle<MeshRenderer> _currentRenderer;
};

} // namespace Corvel

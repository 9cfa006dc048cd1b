#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

class Material;
class SkinView;

/// Gives a character the material that suits its size: a fine line in menus, and a bold one in a match.
class ReplaceCharacterMaterialController final : public Object, public IService {
public:
    static bool IsFeatureEnabled();

    ReplaceCharacterMaterialController();
    ~ReplaceCharacterMaterialController() override;

    void OnServiceInitialize() override {}

    void ApplyUi(SkinView& skinView) const { Apply(skinView, _uiMaterial); }
    void ApplyGameplay(SkinView& skinView) const;

private:
    void Apply(SkinView& skinView, const Ref<Material>& target) const;

    Ref<Material> _templateMaterial;
    Ref<Material> _uiMaterial;
    Ref<Material> _gameplayMaterial;
};

} // namespace Corvel

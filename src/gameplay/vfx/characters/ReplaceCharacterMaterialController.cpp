/*
 * Makes two clones of the shared character material, which differ in the width of their outline,
 * and swaps them into skin views in place of the template. Both public ways of applying a material
 * end in Apply, and neither changes a view while the feature is off.
 */
#include "gameplay/vfx/characters/ReplaceCharacterMaterialController.h"

#include "engine/render/Material.h"
#include "features/FeatureConfiguration.h"
#include "features/FeatureManager.h"
#include "gameplay/vfx/characters/ReplaceCharacterMaterialConfig.h"
#include "skins/view/SkinView.h"

namespace Corvel {
namespace {

constexpr PropertyId OutlineWidth = "_OutlineWidth";
constexpr float UiOutlineWidth = 0.032f;
/// A character is small in a match, and often stands on paint of its own colour.
constexpr float GameplayOutlineWidth = 0.065f;

} // namespace

ReplaceCharacterMaterialController::ReplaceCharacterMaterialController()
    : _templateMaterial(Material::Shared("character")),
      _uiMaterial(_templateMaterial->Clone()),
      _gameplayMaterial(_templateMaterial->Clone()) {
    // The widths are set on the clones, so the template keeps its own.
    _uiMaterial->SetFloat(OutlineWidth, UiOutlineWidth);
    _gameplayMaterial->SetFloat(OutlineWidth, GameplayOutlineWidth);
}

// Defined here, where Material is a complete type; the header only declares it.
ReplaceCharacterMaterialController::~ReplaceCharacterMaterialController() = default;

bool ReplaceCharacterMaterialController::IsFeatureEnabled() {
    return FeatureManager::Configuration().ReplaceCharacterMaterial.IsEnabled();
}

void ReplaceCharacterMaterialController::ApplyGameplay(SkinView& skinView) const {
    if (!IsFeatureEnabled()) {
        return;
    }
    // Two swaps cover both materials that a view may hold by now: the template, and the menus'
    // clone. Without the second, a view already changed for menus would keep the fine line of
    // 0.032.
    Apply(skinView, _gameplayMaterial);
    // Every view gave itself the menus' material when it woke.
    skinView.ReplaceMaterial(_uiMaterial, _gameplayMaterial);
}

void ReplaceCharacterMaterialController::Apply(SkinView& skinView, const Ref<Material>& target) const {
    if (IsFeatureEnabled()) {
        skinView.ReplaceMaterial(_templateMaterial, target);
    }
}

} // namespace Corvel

#include "skins/catalogue/SkinAssets.h"

#include "engine/art/Art.h"
#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "skins/catalogue/SkinCatalogue.h"
#include "skins/catalogue/SkinIcon.h"
#include "skins/generator/CharacterMeshes.h"
#include "skins/model/SkinColors.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"

namespace Corvel {

namespace {

constexpr float TrailOpacity = 0.55f;

Ref<Material> Tinted(std::string_view shader, Color color) {
    const Ref<Material> material = Material::Create(shader);
    material->SetMainColor(color);
    return material;
}

Ref<Object> CreateViewConfig(const SkinLook& look) {
    const auto config = MakeRef<SkinViewConfig>();
    config->Name = look.Style.Name;
    config->ZoneMaterial = Tinted("zone", look.Zone);
    config->TrailMaterial = Tinted("trail", look.Zone.WithAlpha(TrailOpacity));
    config->VfxColors = {PaintTint(look.Zone, 0.45f), look.Zone, SkinColorSet::From(look.Zone).ZoneShadow};
    config->SkinTemplate = [meshes = MakeRef<CharacterMeshes>(look.Style)](Node& parent) {
        return SkinView::Build(parent, meshes);
    };
    return config;
}

} // namespace

void SkinAssets::Register(const SkinCatalogue& catalogue) {
    Assets::Register(BackgroundPatternKey, [] { return Art::Get("particles/splat"); });
    for (const SkinLook& look : catalogue.Looks()) {
        Assets::Register(look.ViewConfigKey().RuntimeKey, [look] { return CreateViewConfig(look); });
        Assets::Register(look.IconKey().RuntimeKey, [look] { return SkinIcon::Get(look.Style, SkinIcon::Rim::None); });
        Assets::Register(look.OutlinedIconKey().RuntimeKey,
                         [look] { return SkinIcon::Get(look.Style, SkinIcon::Rim::White); });
    }
}

} // namespace Corvel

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

#include <deque>
#include <memory>

namespace Corvel {

namespace {

constexpr float TrailOpacity = 0.55f;

/// The characters of the looks shown last, kept past their configurations: a configuration goes with the last player
/// who wore it, and a bot that comes back in that look finds its meshes already generated.
class KeptCharacters {
public:
    Ref<CharacterMeshes> For(const SkinLook& look) {
        // A crowded match deals its bots some forty looks in turn: kept for fewer, each would be made again by the time
        // it came back.
        constexpr std::size_t MostKept = 64;
        const auto found = std::ranges::find(_characters, look.Style.Name, &Kept::Name);
        if (found != _characters.end()) {
            Kept character = std::move(*found);
            _characters.erase(found);
            return _characters.emplace_back(std::move(character)).Meshes;
        }
        if (_characters.size() == MostKept) {
            _characters.pop_front();
        }
        return _characters.emplace_back(look.Style.Name, MakeRef<CharacterMeshes>(look.Style)).Meshes;
    }

private:
    struct Kept {
        std::string Name;
        Ref<CharacterMeshes> Meshes;
    };
    /// The one asked for last at the back.
    std::deque<Kept> _characters;
};

Ref<Material> Tinted(std::string_view shader, Color color) {
    const Ref<Material> material = Material::Create(shader);
    material->SetMainColor(color);
    return material;
}

Ref<Object> CreateViewConfig(const SkinLook& look, KeptCharacters& characters) {
    const auto config = MakeRef<SkinViewConfig>();
    config->Name = look.Style.Name;
    config->ZoneMaterial = Tinted("zone", look.Zone);
    config->TrailMaterial = Tinted("trail", look.Zone.WithAlpha(TrailOpacity));
    config->VfxColors = {PaintTint(look.Zone, 0.45f), look.Zone, SkinColorSet::From(look.Zone).ZoneShadow};
    config->SkinTemplate = [meshes = characters.For(look)](Node& parent) { return SkinView::Build(parent, meshes); };
    return config;
}

} // namespace

void SkinAssets::Register(const SkinCatalogue& catalogue) {
    Assets::Register(BackgroundPatternKey, [] { return Art::Get("particles/splat"); });
    // Held by the catalogue's loaders, which the engine keeps until it shuts down.
    const auto characters = std::make_shared<KeptCharacters>();
    for (const SkinLook& look : catalogue.Looks()) {
        Assets::Register(look.ViewConfigKey().RuntimeKey,
                         [look, characters] { return CreateViewConfig(look, *characters); });
        Assets::Register(look.IconKey().RuntimeKey, [look] { return SkinIcon::Get(look.Style, SkinIcon::Rim::None); });
        Assets::Register(look.OutlinedIconKey().RuntimeKey,
                         [look] { return SkinIcon::Get(look.Style, SkinIcon::Rim::White); });
    }
}

} // namespace Corvel

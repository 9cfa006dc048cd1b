#include "app/catalogue/AssetCatalogue.h"
#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "meta/chapters/ChaptersAvailabilityConditions.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "qa/prewarm/ShaderPrewarmController.h"
#include "qa/prewarm/ShaderPrewarmer.h"

namespace Corvel {

namespace {

/// Registers a material of that shader, and answers its key.
AssetReference Variant(const std::string& shader, const std::string& keyword = {}) {
    const std::string key = "Prewarm/" + shader + (keyword.empty() ? "" : "+" + keyword);
    Assets::Register(key, [shader, keyword]() -> Ref<Object> {
        const Ref<Material> material = Material::Create(shader);
        material->EnableKeyword(keyword);
        return material;
    });
    return key;
}

/// A shader that is first drawn during a match belongs here. One that only a feature uses gets an entry of its own,
/// with `.RequiredFeatureConfigType = &typeid(ItsConfig)`.
ShaderPrewarmConfig ListShaders() {
    const ConditionalPrewarmEntry common{{
        Variant("toy"),
        Variant("unlit"),
        Variant("sprite"),
        Variant("additive"),
        Variant("character"),
        Variant("land"),
        Variant("border-band"),
        Variant("border-tube"),
        Variant("zone"),
        Variant("zone", "ZONE_CREATION_ON"),
        Variant("zone", "ZONE_TRANSITION_ON"),
        Variant("zone", "ZONE_DESTRUCTION_ON"),
        Variant("zone-shade"),
        Variant("zone-shade", "ZONE_CREATION_ON"),
        Variant("zone-shade", "ZONE_DESTRUCTION_ON"),
        Variant("zone-shade", "ZONE_TRANSITION_ON"),
        Variant("zone-border"),
        Variant("zone-overlay"),
        Variant("trail"),
        Variant("trail-dashed"),
        Variant("trail-furrow"),
        Variant("projected-shadow"),
        Variant("paint-drop"),
        Variant("ground-decal"),
        Variant("area-pulse"),
        Variant("sea-background"),
        Variant("sea-background", "WAVES"),
    }};
    // The chapter arena's own look: only a player who follows the chapter road ever draws it.
    const ConditionalPrewarmEntry chapterArena{
        .MaterialReferences = {Variant("chapter-ground"), Variant("chapter-prop"), Variant("chapter-sprite")},
        .RequiredFeatureConfigType = &typeid(ChaptersV1Config),
        .AdditionalCondition = MakeRef<ChaptersActiveAvailabilityCondition>(),
    };
    return {.UiShaderVariantCollection = {"canvas", "canvas_additive"}, .Entries = {common, chapterArena}};
}

} // namespace

void AssetCatalogue::RegisterShaders() {
    Assets::RegisterTemplate(ShaderPrewarmController::TemplateKey,
                             [config = ListShaders()](Node& parent) { return ShaderPrewarmer::Build(parent, config); });
}

} // namespace Corvel

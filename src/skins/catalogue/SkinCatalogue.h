#pragma once

#include "engine/object/Object.h"
#include "skins/generator/CharacterStyle.h"
#include "skins/model/SkinDefinition.h"
#include "skins/outfits/SkinOutfitData.h"

namespace Corvel {

class SkinModel;

/// A colour that JSON gives as "#RRGGBB".
struct HexColor : Color {
    Json WriteJson(const JsonOptions& options) const;
    void ReadJson(const Json& json, const JsonOptions& options);
};

/// An outfit as the catalogue lists it: a costume of the recipe book on its owner, in colours of its own.
struct OutfitEntry {
    std::string Costume;
    SkinOutfitType Type = SkinOutfitType::Coins;
    SkinOutfitTestingLayer Layer = SkinOutfitTestingLayer::Layer0;
    HexColor Main;
    HexColor Accent;
    CORVEL_FIELDS(Costume, Type, Layer, Main, Accent)
};

/// A skin as the catalogue lists it. Its body is the recipe that bears its id.
struct SkinEntry : SkinDefinition {
    HexColor Zone;
    /// The zone's colour when it is left out.
    std::optional<HexColor> Main;
    HexColor Accent{Colors::White};
    CharacterGait Gait = CharacterGait::Hop;
    float Softness = 0.7f;
    std::string Sparkle;
    std::string UniqueVfx;
    /// Puts a costume onto its head, in the words of a recipe.
    std::string CostumePlace;
    std::vector<OutfitEntry> Outfits;
    CORVEL_DERIVED_FIELDS(SkinDefinition, Zone, Main, Accent, Gait, Softness, Sparkle, UniqueVfx, CostumePlace, Outfits)
};

/// One skin in one outfit: what a view configuration and the icons are made from.
struct SkinLook {
    AssetReference ViewConfigKey() const { return "SkinView/" + Style.Name; }
    AssetReference IconKey() const { return "SkinIcon/" + Style.Name; }
    AssetReference OutlinedIconKey() const { return "SkinIconOutlined/" + Style.Name; }

    CharacterStyle Style;
    Color Zone;
};

/// Every skin of the game, as data.
struct SkinCatalogue {
    /// From assets/config/skins.json.
    static const SkinCatalogue& Shipped();

    /// New models, whose lock states are not yet loaded.
    std::vector<Ref<SkinModel>> CreateSkins() const;
    std::vector<SkinLook> Looks() const;

    std::vector<SkinEntry> Skins;
    CORVEL_FIELDS(Skins)
};

} // namespace Corvel

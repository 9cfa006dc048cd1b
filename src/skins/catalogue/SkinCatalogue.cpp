/*
 * Turns the skin entries read from JSON into looks, which say how a character is generated, and
 * into models, which hold the outfits and colours. Both CreateSkins and Looks derive their looks
 * through LookOf, so the asset keys stored in an outfit match those made from the looks that Looks
 * returns. Change how a look is named in LookOf alone, or the two drift apart.
 */
#include "skins/catalogue/SkinCatalogue.h"

#include "engine/data/JsonSerializer.h"
#include "skins/catalogue/SkinAssets.h"
#include "skins/model/SkinModel.h"

namespace Corvel {

namespace {

using TwinZones = std::array<Color, SkinColors::TwinLooks>;

/// The recipes keep within this height, hats and all.
constexpr float UsualModelHeight = 2.f;

SkinLook LookOf(const SkinEntry& skin) {
    return {{.Name = skin.Id,
             .Recipe = {"use " + skin.Id},
             .Main = skin.Main.value_or(skin.Zone),
             .Accent = skin.Accent,
             .Gait = skin.Gait,
             .Softness = skin.Softness,
             .HasPower = skin.IsCharacterPowerSkin,
             .Sparkle = skin.Sparkle,
             .UniqueVfx = skin.UniqueVfx},
            skin.Zone};
}

// The costume is a second recipe line after the body's. With the id "cat", the costume "hat" and
// the place "at 0 1", the look is named "cat_hat" and its lines are "use cat" and "use hat at 0
// 1". Both lines take "main" and "accent" from this one style, so the outfit's colours reach the
// body too. The zone stays the skin's.
SkinLook LookOf(const SkinEntry& skin, const OutfitEntry& outfit) {
    SkinLook look = LookOf(skin);
    look.Style.Name = skin.Id + "_" + outfit.Costume;
    look.Style.Recipe.push_back("use " + outfit.Costume + " " + skin.CostumePlace);
    look.Style.Main = outfit.Main;
    look.Style.Accent = outfit.Accent;
    return look;
}

// The backdrop tints the background and glow, while the icon's backgrounds follow the zone and its
// twins. The two differ for a costume, whose backdrop is its accent.
Ref<SkinOutfitData> OutfitOf(const SkinLook& look, Color backdrop, const TwinZones& twins) {
    const auto outfit = MakeRef<SkinOutfitData>();
    outfit->Id = SkinOutfitData::DefaultId;
    outfit->BackgroundColorTop = PaintTint(backdrop, 0.45f);
    outfit->BackgroundColorBottom = PaintShade(backdrop, 0.12f);
    outfit->GlowColor = PaintTint(backdrop, 0.6f);
    outfit->GlowLineColor = PaintTint(backdrop, 0.9f);
    outfit->IconBackgroundColor = PaintTint(look.Zone, 0.55f);
    for (std::size_t twin = 0; twin < twins.size(); ++twin) {
        outfit->IconBackgroundTwinColors[twin] = PaintTint(twins[twin], 0.55f);
    }
    outfit->Icon = look.IconKey();
    outfit->IconOutlined = look.OutlinedIconKey();
    outfit->BackgroundPattern = SkinAssets::BackgroundPatternKey;
    outfit->SkinViewConfig = look.ViewConfigKey();
    return outfit;
}

/// The skin's twin looks keep clear of every other skin's colour in `skins`.
TwinZones TwinsOf(const SkinEntry& skin, const std::vector<SkinEntry>& skins) {
    std::vector<Color> others;
    for (const SkinEntry& other : skins) {
        // Left out by id and not by colour, so another skin with the very same zone still counts.
        if (other.Id != skin.Id) {
            others.push_back(other.Zone);
        }
    }
    return SkinColors::TwinZones(skin.Zone, others);
}

Ref<SkinModel> ModelOf(const SkinEntry& skin, const TwinZones& twins) {
    const SkinLook plain = LookOf(skin);
    std::vector outfits{OutfitOf(plain, skin.Zone, twins)};
    for (const OutfitEntry& entry : skin.Outfits) {
        const SkinLook look = LookOf(skin, entry);
        // The reference is to the outfit object and not to its slot in the vector, so growing the
        // vector does not disturb it.
        SkinOutfitData& outfit = *outfits.emplace_back(OutfitOf(look, entry.Accent, twins));
        outfit.Id = look.Style.Name;
        outfit.NameKey = "Outfits/" + entry.Costume + "_name";
        outfit.DescriptionKey = "Outfits/" + entry.Costume + "_description";
        outfit.OutfitType = entry.Type;
        outfit.TestingLayer = entry.Layer;
    }
    // Copies only the SkinDefinition part of the entry; the catalogue's own fields stay behind.
    SkinDefinition definition = skin;
    // A height of exactly 0 counts as not given.
    if (definition.Framing.ModelHeight == 0.f) {
        definition.Framing.ModelHeight = UsualModelHeight;
    }
    return MakeRef<SkinModel>(std::move(definition), SkinColors::From(skin.Zone, plain.Style.Main, twins),
                              std::move(outfits));
}

} // namespace

Json HexColor::WriteJson(const JsonOptions&) const {
    return "#" + ToHex();
}

void HexColor::ReadJson(const Json& json, const JsonOptions&) {
    const std::optional<Color> color = Parse(json.AsString());
    // The dereference below needs a colour, so text that does not parse must end here.
    if (!color) {
        json.ThrowMismatch("a colour");
    }
    *this = {*color};
}

// Loaded on the first call and shared from then on. If loading throws, the next call tries again.
const SkinCatalogue& SkinCatalogue::Shipped() {
    static const auto shipped = JsonSerializer::LoadAsset<SkinCatalogue>("config/skins.json");
    return shipped;
}

std::vector<Ref<SkinModel>> SkinCatalogue::CreateSkins() const {
    std::vector<Ref<SkinModel>> models;
    for (const SkinEntry& skin : Skins) {
        models.push_back(ModelOf(skin, TwinsOf(skin, Skins)));
    }
    return models;
}

// Each skin's plain look comes first, then its outfits in the order listed.
std::vector<SkinLook> SkinCatalogue::Looks() const {
    std::vector<SkinLook> looks;
    for (const SkinEntry& skin : Skins) {
        looks.push_back(LookOf(skin));
        for (const OutfitEntry& outfit : skin.Outfits) {
            looks.push_back(LookOf(skin, outfit));
        }
    }
    return looks;
}

} // namespace Corvel

#pragma once

#include "engine/object/Event.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"
#include "skins/model/SkinColors.h"
#include "skins/model/SkinDefinition.h"

#include <array>
#include <vector>

namespace Corvel {

class SkinOutfitData;

/// How a skin's countries are painted on the map.
struct CountryColors {
    Color Fill;
    Color Border;
};

/// One look that a player can wear, and whether it is owned. Everybody shares the catalogue's instance.
class SkinModel final : public Object {
public:
    static constexpr std::string_view UnlockKeyPrefix = "UNLOCKED_SKIN_";
    /// Before the id, the term of the skin's name in the string tables.
    static constexpr std::string_view NameTerm = "Skins/";

    /// With the new locked state.
    Event<bool> OnLockChanged;

    /// The first outfit is the default look.
    SkinModel(SkinDefinition definition, SkinColors colors, std::vector<Ref<SkinOutfitData>> outfits);

    const std::string& Id() const { return _definition.Id; }
    const std::string& ObsoleteId() const { return _definition.ObsoleteId; }
    /// By its present or its former id.
    bool IsKnownAs(std::string_view id) const;
    /// The skin's name as the player reads it, in the player's language.
    std::string Title() const;
    SkinShopCategories Category() const { return _definition.Category; }
    bool IsUsableInSkinShop() const { return _definition.IsUsableInSkinShop; }
    bool IsUsableByOpponents() const { return _definition.IsUsableByOpponents; }
    /// One of the plain drops: the default look and its coloured variants.
    bool IsCube() const { return _definition.IsCube; }
    bool IsCharacterPowerSkin() const { return _definition.IsCharacterPowerSkin; }
    bool IsChapter1Skin() const { return _definition.IsChapter1Skin; }
    bool IsReflectiveZone() const { return _definition.IsReflectiveZone; }
    bool SkipNotification() const { return _definition.SkipNotification; }

    // Lock state
    void Initialize();
    void RefreshLockState() { Initialize(); }
    bool IsLocked() const { return _isLocked; }
    void SetLocked(bool isLocked, bool forceWrite = false);

    // Colours
    bool UseZoneReworkColors() const;
    Color ZoneColor() const;
    Color ZoneTextureColor() const;
    Color ZoneShadowColor() const;
    Color TrailColor() const { return _colors.Standard.Trail; }
    Color TextColor() const { return _colors.Standard.Text; }
    Color SkinColor() const { return _colors.Body; }
    Color VfxAdditiveColor() const { return _colors.Additive; }
    Color VfxAdditiveTrailColor() const { return _colors.AdditiveTrail; }
    Color VfxAdditiveSkinColor() const { return _colors.AdditiveBody; }
    /// The look of another player who wears this skin in a match (`DuplicatedSkin`'s variant); 0 is the skin's own.
    const SkinColorSet& TwinColors(int variant) const { return _colors.ForVariant(variant); }
    bool OverrideHudShadowColor() const { return _colors.HudShadow.has_value(); }
    Color HudShadowColor() const { return _colors.HudShadow.value_or(Colors::Clear); }
    bool OverrideHudSpecularColor() const { return _colors.HudSpecular.has_value(); }
    Color HudSpecularColor() const { return _colors.HudSpecular.value_or(Colors::Clear); }
    float HueOffset() const { return _definition.ZoneShift.x; }
    float SaturationOffset() const { return _definition.ZoneShift.y; }
    float ValueOffset() const { return _definition.ZoneShift.z; }
    CountryColors GetCountryColors() const;
    /// The same object for the same arguments. `variant` picks a twin look as `TwinColors` does.
    Ref<IVfxColorProvider> GetVfxColorProvider(bool multiplayer = false, int variant = 0) const;

    // Outfits
    const std::vector<Ref<SkinOutfitData>>& SkinOutfits() const { return _outfits; }
    /// The one that is worn; empty while outfits are switched off.
    std::string GetOutfitId() const;
    /// Empty when the skin has no such outfit.
    Handle<SkinOutfitData> FindOutfit(std::string_view outfitId) const;
    /// These three answer for the default outfit when the id is empty or unknown.
    Handle<SkinOutfitData> GetOutfitData(std::string_view outfitId) const;
    int GetOutfitIndex(std::string_view outfitId) const;
    /// The key of a `SkinViewConfig`.
    const AssetReference& GetSkinAssets(std::string_view outfitId = {}) const;
    /// The key of a sprite.
    const AssetReference& Icon() const;
    const AssetReference& SpecialBackground() const { return _definition.SpecialBackground; }

    // Framing
    float ModelHeight() const { return _definition.Framing.ModelHeight; }
    float IngameShadowSize() const { return _definition.Framing.IngameShadowSize; }
    float UiShadowSize() const { return _definition.Framing.UiShadowSize; }
    float UiShadowOffset() const { return _definition.Framing.UiShadowOffset; }
    float RealUiShadowOffsetWorldY() const { return _definition.Framing.RealUiShadowOffsetWorldY; }
    float BotTrainOffsetMultiplier() const { return _definition.Framing.BotTrainOffsetMultiplier; }
    float ChapterRewardElevation() const { return _definition.Framing.ChapterRewardElevation; }
    float PreviewHeight() const { return _definition.Framing.PreviewHeight; }
    float PreviewPivot() const { return _definition.Framing.PreviewPivot; }
    const CardViewTransform& GetCardViewTransform() const { return _definition.Framing.Card; }
    float IconScale() const { return _definition.Framing.IconScale; }
    Vector3 IconOffset() const { return _definition.Framing.IconOffset; }
    Vector2 IntroOffset() const { return _definition.Framing.IntroOffset; }
    float IntroScale() const { return _definition.Framing.IntroScale; }
    float IntroRotation() const { return _definition.Framing.IntroRotation; }

private:
    class VariantVfxColorProvider;

    SkinDefinition _definition;
    SkinColors _colors;
    std::vector<Ref<SkinOutfitData>> _outfits;
    /// Offline and online, each for the skin's own look and every twin look.
    mutable std::array<Ref<IVfxColorProvider>, 2 * (1 + SkinColors::TwinLooks)> _providers;
    bool _isLocked = false;
};

} // namespace Corvel

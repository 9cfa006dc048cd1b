#pragma once

#include "engine/assets/AssetReference.h"
#include "engine/data/Fields.h"
#include "engine/math/Vector.h"

#include <string>

namespace Corvel {

class RectTransform;

enum class SkinShopCategories { Common = 0, Rare = 1, Epic = 2, Special = 3 };

/// Where a skin's portrait lies on a card.
struct CardViewTransform {
    void ApplyToRectTransform(RectTransform& rect) const;

    Vector3 Position{0.f};
    Vector3 Rotation{0.f};
    Vector2 Size{200.f};
    Vector2 Pivot{0.5f};
    CORVEL_FIELDS(Position, Rotation, Size, Pivot)
};

/// The measures by which matches and screens place a skin.
struct SkinFraming {
    float ModelHeight = 0.f;
    float IngameShadowSize = 1.7f;
    float UiShadowSize = 1.4f;
    float UiShadowOffset = -0.04f;
    float RealUiShadowOffsetWorldY = -0.04f;
    float BotTrainOffsetMultiplier = 1.f;
    float ChapterRewardElevation = 0.f;
    float PreviewHeight = 1.f;
    float PreviewPivot = 0.5f;
    CardViewTransform Card;
    float IconScale = 1.f;
    Vector3 IconOffset{0.f};
    Vector2 IntroOffset{0.f};
    float IntroScale = 1.f;
    float IntroRotation = 0.f;
    CORVEL_FIELDS(ModelHeight, IngameShadowSize, UiShadowSize, UiShadowOffset, RealUiShadowOffsetWorldY,
                  BotTrainOffsetMultiplier, ChapterRewardElevation, PreviewHeight, PreviewPivot, Card, IconScale,
                  IconOffset, IntroOffset, IntroScale, IntroRotation)
};

/// What the catalogue says of a skin, apart from its colours and outfits.
struct SkinDefinition {
    /// Part of storage keys, so it has no comma.
    std::string Id;
    /// A former id, which lookups also match.
    std::string ObsoleteId;
    SkinShopCategories Category = SkinShopCategories::Common;
    bool IsUnlockedByDefault = false;
    bool IsUsableInSkinShop = false;
    bool IsUsableByOpponents = true;
    bool IsCube = false;
    bool IsCharacterPowerSkin = false;
    bool IsChapter1Skin = false;
    bool IsReflectiveZone = false;
    bool SkipNotification = false;
    /// Hue, saturation and value.
    Vector3 ZoneShift{0.f};
    AssetReference SpecialBackground;
    SkinFraming Framing;
    CORVEL_FIELDS(Id, ObsoleteId, Category, IsUnlockedByDefault, Named("Shop", IsUsableInSkinShop), IsUsableByOpponents,
                  Named("Cube", IsCube), Named("Hero", IsCharacterPowerSkin), Named("Chapter", IsChapter1Skin),
                  Named("Reflective", IsReflectiveZone), SkipNotification, ZoneShift, SpecialBackground, Framing)
};

} // namespace Corvel

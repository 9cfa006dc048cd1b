#pragma once

#include "engine/assets/AssetReference.h"
#include "engine/math/Color.h"
#include "engine/object/Object.h"
#include "skins/model/SkinColors.h"

#include <string>

namespace Corvel {

/// What an outfit is paid with. A default one is never sold.
enum class SkinOutfitType { Default = 0, Coins = 1, Gems = 2 };

enum class SkinOutfitTestingLayer : std::uint8_t { Layer0 = 0, Layer1 = 1 };

/// One of a skin's looks, with its own model and icons.
class SkinOutfitData final : public Object {
public:
    /// Stands for any skin's first outfit, which is always owned.
    static constexpr std::string_view DefaultId = "default";
    /// The name of a skin's own look, which has no term of its own.
    static constexpr std::string_view DefaultNameTerm = "Outfits/default_name";

    std::string Name() const;
    std::string Description() const;
    /// `IconBackgroundColor` for the skin's own look (0), else the twin look's.
    Color IconBackgroundColorFor(int variant) const;

    /// Unique across all skins, but for the default one.
    std::string Id;
    std::string NameKey;
    std::string DescriptionKey;
    SkinOutfitType OutfitType = SkinOutfitType::Default;
    SkinOutfitTestingLayer TestingLayer = SkinOutfitTestingLayer::Layer0;
    Color BackgroundColorTop;
    Color BackgroundColorBottom;
    Color GlowColor;
    Color GlowLineColor;
    Color IconBackgroundColor;
    /// Behind the icon of another player in the same skin, one for each of the skin's twin looks.
    std::array<Color, SkinColors::TwinLooks> IconBackgroundTwinColors;
    AssetReference Icon;
    AssetReference IconOutlined;
    AssetReference BackgroundPattern;
    AssetReference SkinViewConfig;
    bool IsUnlocked = false;
};

} // namespace Corvel

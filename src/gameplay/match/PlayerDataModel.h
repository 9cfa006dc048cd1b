#pragma once

#include "utils/saveddata/AbstractDataModel.h"

namespace Corvel {

/// The local player's saved name and picture.
class PlayerDataModel final : public AbstractDataModel<PlayerDataModel> {
public:
    static constexpr std::string_view KeyPrefix = "PlayerProfile";
    static constexpr std::string_view PlayerNameKey = "PLAYER_PREFS_PLAYER_NAME";
    static constexpr std::string_view HasCustomNameKey = "HAS_CUSTOM_NAME";
    static constexpr std::string_view PicturePathKey = "WorldV3.picPath";

    static std::string GetLocalizedDefaultUserName();
    /// Whether `name` is what some language calls a player who never chose a name: a profile keeps the default of the
    /// language that was shown when it was stored, or the English one of an older build. A blank name is one too.
    static bool IsDefaultUserName(std::string_view name);

    std::string LocalPlayerName() const;
    /// What the player's own screens call them, given the name that others see: that name once they have chosen one,
    /// and until then the current language's word for the player, in place of the made-up name.
    std::string NameShownToThemselves(std::string_view seenByOthers) const;
    /// The same for the stored name, which for a player who never chose one is the default of the language that was
    /// shown when it was stored (or the name the server made up), not of the one shown now.
    std::string NameShownToThemselves() const { return NameShownToThemselves(LocalPlayerName()); }
    /// A blank name stores the default one.
    void SetLocalPlayerName(std::string_view name);
    bool HasCustomName() const { return GetInt(HasCustomNameKey) == 1; }
    void SetHasCustomName(bool hasCustomName) { SetInt(HasCustomNameKey, hasCustomName ? 1 : 0); }
    std::string LocalPlayerPicturePath() const { return GetString(PicturePathKey); }
    void SetLocalPlayerPicturePath(std::string_view path) { SetString(PicturePathKey, path); }
};

} // namespace Corvel

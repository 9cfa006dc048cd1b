#pragma once

#include <string>
#include <string_view>

namespace Corvel {

/// The texts of party and friend banners, with the player's name in colour.
class NotificationTextHelper {
public:
    static constexpr const char* DefaultNameColor = "#506BD0";

    /// The translated term with every "{0}" replaced by the name in a colour tag; a blank colour takes the default. The
    /// name is set apart from the sentence's direction, so that the sentence reads as its language does, whatever
    /// script the name is in.
    static std::string FormatLocalized(std::string_view localizationKey, std::string_view playerName,
                                       std::string_view nameColorOverride = {});
};

} // namespace Corvel

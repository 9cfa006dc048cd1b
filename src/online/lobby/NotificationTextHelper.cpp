#include "online/lobby/NotificationTextHelper.h"

#include "engine/data/Strings.h"
#include "engine/text/Localization.h"
#include "engine/text/Markup.h"

#include <fmt/format.h>

namespace Corvel {

std::string NotificationTextHelper::FormatLocalized(std::string_view localizationKey, std::string_view playerName,
                                                    std::string_view nameColorOverride) {
    const std::string text = Localization::Translate(localizationKey);
    const std::string_view color = Strings::IsBlank(nameColorOverride) ? DefaultNameColor : nameColorOverride;
    const std::string name = fmt::format("<color={}>{}</color>", color, Markup::Literal(playerName));
    // The layout orders the runs of a right-to-left text by itself; the name stays one run between its pieces.
    return Strings::Replace(text, "{0}", name);
}

} // namespace Corvel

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
    // Isolated, a name in another script than the language's leaves the sentence its direction: an Arabic name that
    // opens an English banner would otherwise turn the whole line to read from the right.
    const std::string name = fmt::format("<color={}>{}</color>", color, Markup::Isolated(Markup::Literal(playerName)));
    return Strings::Replace(text, "{0}", name);
}

} // namespace Corvel

/*
 * Reads and writes the stored player name, falling back to a translated default wherever a name is
 * blank. The custom-name flag is separate: setting a name here does not raise it.
 */
#include "gameplay/match/PlayerDataModel.h"

#include "engine/data/Strings.h"
#include "engine/text/Localization.h"

namespace Corvel {

namespace {

constexpr std::string_view DefaultName = "You";

} // namespace

std::string PlayerDataModel::GetLocalizedDefaultUserName() {
    const std::string translated = Localization::Translate(DefaultName);
    // A blank translation gives way to "You", so callers get readable text.
    return Strings::IsBlank(translated) ? std::string(DefaultName) : translated;
}

bool PlayerDataModel::IsDefaultUserName(std::string_view name) {
    // The cheap comparisons run first; the search through the languages is the last resort.
    return Strings::IsBlank(name) || name == DefaultName || Localization::IsTextOfTermInSomeLanguage(DefaultName, name);
}

std::string PlayerDataModel::LocalPlayerName() const {
    return GetString(PlayerNameKey, GetLocalizedDefaultUserName());
}

std::string PlayerDataModel::NameShownToThemselves(std::string_view seenByOthers) const {
    // Needs both the flag and a non-blank name.
    return HasCustomName() && !Strings::IsBlank(seenByOthers) ? std::string(seenByOthers)
                                                              : GetLocalizedDefaultUserName();
}

void PlayerDataModel::SetLocalPlayerName(std::string_view name) {
    SetString(PlayerNameKey, Strings::IsBlank(name) ? GetLocalizedDefaultUserName() : std::string(name));
}

} // namespace Corvel

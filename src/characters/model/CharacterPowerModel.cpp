/*
 * Keeps the rank a power has at its character's level, and writes out the stat of a given rank for
 * display. The rank is a snapshot, looked up at construction and again in UpdateRank, so it goes
 * stale if the level changes without that call. The formatter works from the rank it is passed,
 * not the stored one, so it can also describe a rank not reached yet.
 */
#include "characters/model/CharacterPowerModel.h"

#include "characters/CharactersUtils.h"
#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"
#include "engine/platform/Locale.h"
#include "powers/core/PowersConfiguration.h"

#include <fmt/format.h>

namespace Corvel {

CharacterPowerModel::CharacterPowerModel(PowerType type, const std::string& characterId, float characterLevel)
    : _type(type),
      _rank(CharactersUtils::GetPowerRank(type, characterId, characterLevel)),
      _ranksCount(CharactersUtils::GetPowerMaxRank(type)) {}

const PowerViewConfigBase* CharacterPowerModel::ViewConfig() const {
    return CharactersUtils::GetPowerView(_type);
}

void CharacterPowerModel::UpdateRank(const std::string& characterId, float characterLevel) {
    _rank = CharactersUtils::GetPowerRank(_type, characterId, characterLevel);
}

std::string CharacterPowerModel::GetUpgradeStatValueFormatted(int rank, int parameterUiSize) const {
    const PowerSettingsBase* settings = CharactersUtils::GetPowerSettings(_type, rank);
    if (!settings) {
        return {};
    }
    PowerUpgradeUnits unit = settings->PowerUpgradeUnit();
    // The settings' own unit wins; the view's is used only when they name none.
    if (unit == PowerUpgradeUnits::None && ViewConfig()) {
        unit = ViewConfig()->PowerUpgradeUnit;
    }
    std::string value = settings->UpgradableParameterValue();
    if (unit == PowerUpgradeUnits::Percentage) {
        // A share of "0.15" becomes "15": seven significant digits hide the float's rounding
        // error. Text that is not a number counts as 0.
        value = fmt::format("{:.7g}", Numbers::TryParseFloat(value).value_or(0.f) * 100.f);
    }
    // The settings write their values for the configuration; the player reads them in their own decimals.
    value = Strings::Replace(value, ".", Locale::Symbols().Decimal);
    if (unit == PowerUpgradeUnits::Percentage) {
        // A share's sign stands where the player's language writes it: "15 %" in German, "%15" in Turkish.
        const PercentForm& form = Locale::Percent();
        if (parameterUiSize < 1) {
            return form.Apply(value);
        }
        // Only a leading sign needs its own layout; a trailing one takes the common path below.
        if (!form.Prefix.empty()) {
            return fmt::format("<size={}>{}</size>{} ", parameterUiSize, form.Prefix, value);
        }
    }
    const std::string symbol = CharactersUtils::GetPowerUpgradeUnitSymbol(unit);
    return value + (parameterUiSize < 1 ? symbol : fmt::format(" <size={}>{}</size> ", parameterUiSize, symbol));
}

} // namespace Corvel

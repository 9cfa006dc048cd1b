/*
 * Holds named values, a later one replacing an earlier one of the same name, and offers them to
 * the localization while the component is enabled.
 */
#include "appservices/localization/LocalizationParametersController.h"

namespace Corvel {

void LocalizationParametersController::SetParameter(std::string parameterName, std::string parameterValue) {
    _parameters.insert_or_assign(std::move(parameterName), std::move(parameterValue));
}

std::optional<std::string> LocalizationParametersController::GetParameterValue(std::string_view name) const {
    const auto found = _parameters.find(name);
    return found == _parameters.end() ? std::nullopt : std::optional(found->second);
}

void LocalizationParametersController::OnEnable() {
    // The change is announced only if the source was really added.
    if (Localization::AddParameterSource(*this)) {
        Localization::Changed().Raise();
    }
}

void LocalizationParametersController::OnDisable() {
    Localization::RemoveParameterSource(*this);
}

} // namespace Corvel

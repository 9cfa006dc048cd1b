#pragma once

#include "core/services/IService.h"
#include "engine/scene/Component.h"
#include "engine/text/Localization.h"

#include <map>

namespace Corvel {

/// The values that any translation may mention as `{[NAME]}`.
class LocalizationParametersController final : public Component, public IService, public ILocalizationParameters {
public:
    void OnServiceInitialize() override {}

    /// Texts that are shown already do not change: set a parameter before the text that uses it.
    void SetParameter(std::string parameterName, std::string parameterValue);
    std::optional<std::string> GetParameterValue(std::string_view name) const override;

private:
    void OnEnable() override;
    void OnDisable() override;

    std::map<std::string, std::string, std::less<>> _parameters;
};

} // namespace Corvel

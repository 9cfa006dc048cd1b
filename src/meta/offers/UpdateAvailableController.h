#pragma once

#include "core/async/AsyncService.h"

#include <string_view>

namespace Corvel {

/// Asks for an update when this version is too old to play.
class UpdateAvailableController final : public AsyncService {
public:
    /// A stored version that takes the place of the configured minimum, for testing.
    static constexpr std::string_view MinVersionOverrideKey = "UpdateAvailablePopup.MinVersionOverride";

    void OnServiceInitialize() override {}

    bool ShouldShowPopup() const;
    /// Completes once the prompt is shown. There is no way past it.
    Task<> ShowPopup();
};

} // namespace Corvel

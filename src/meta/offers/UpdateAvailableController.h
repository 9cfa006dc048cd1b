#pragma once

#include "core/async/AsyncService.h"

namespace Corvel {

/// Asks for an update when this version is too old to play.
// TODO(meta/offers): the comparison of versions and the prompt
class UpdateAvailableController final : public AsyncService {
public:
    void OnServiceInitialize() override {}

    bool ShouldShowPopup() const { return false; }
    /// Completes once the prompt is shown.
    Task<> ShowPopup() { return {}; }
};

} // namespace Corvel

#pragma once

#include "core/services/IService.h"
#include "engine/async/Cancellation.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Celebrates a country that was painted whole.
// TODO(meta/world): everything but what the player calls
class InstantWinController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void ShowCountryInstantWin(const Action& callback, CancellationToken) { callback(); }
    void HideCountryInstantWin() {}
};

} // namespace Corvel

#pragma once

#include "core/async/AsyncService.h"
#include "core/services/IService.h"
#include "engine/async/Task.h"

namespace Corvel {

struct OutfitsPopupViewData;

/// Opens the outfit popup for whoever asks, and notes that the week's offer was seen when the player opened it.
class OutfitsPopupHandler final : public AsyncClass, public IService {
public:
    void OnServiceInitialize() override {}

    /// Done once the popup is open.
    Task<> ShowOutfitsPopup(OutfitsPopupViewData data);
};

} // namespace Corvel

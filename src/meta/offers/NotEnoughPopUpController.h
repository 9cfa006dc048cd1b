#pragma once

#include "core/async/AsyncService.h"
#include "economy/Currency.h"
#include "engine/object/Object.h"
#include "meta/offers/NotEnoughPopUpView.h"

namespace Corvel {

enum class Placement;

/// Opens the popup for missing coins or gems, with the products that would cover them.
class NotEnoughPopUpController final : public AsyncService {
public:
    void OnServiceInitialize() override {}

    static bool IncludeInstantIAP();
    /// What the balance lacks.
    static int GetRequiredQuanlity(Currency currency, int quantity);

    /// `onComplete` runs when the popup has gone, whether or not anything was bought; not when there is nothing to
    /// offer.
    void Show(Currency currency, int requiredQuantity, Placement placement, Action onComplete);

private:
    Task<> ShowAsync(NotEnoughPopUpData data, Action onComplete);
};

} // namespace Corvel

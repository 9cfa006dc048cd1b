#pragma once

#include "economy/Currency.h"
#include "ui/framework/UIScreenView.h"

namespace Corvel {

struct CharactersShopScreenData : ScreenData {
    Currency ScrollTarget = Currency::None;
};

/// The shop of cards, chests and currencies.
// TODO(characters/shop): everything but what the currency header calls; it is not among the configured views
class CharactersShopScreenView final : public UIScreenViewWith<CharactersShopScreenData> {
public:
    void ScrollToCurrency(Currency) {}
};

} // namespace Corvel

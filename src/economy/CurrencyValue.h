#pragma once

#include "economy/Currency.h"

namespace Corvel {

/// An amount of one currency.
// TODO(economy): the stored form, converted quantities and the text
class CurrencyValue {
public:
    CurrencyValue(Currency currency, int quantity) : _currency(currency), _quantity(quantity) {}

    Currency GetCurrency() const { return _currency; }
    int Quantity() const { return _quantity; }

private:
    Currency _currency;
    int _quantity;
};

} // namespace Corvel

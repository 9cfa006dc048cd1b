/*
 * Plays the part of a store with a dialog: it names the goods and their price, and the pressed
 * button decides the result. Granting the goods is left to the caller's callback.
 */
#include "meta/offers/LocalTestStore.h"

#include "economy/display/CurrencySpriteHelper.h"
#include "engine/platform/Locale.h"
#include "engine/text/Localization.h"
#include "ui/widgets/ModalDialog.h"

namespace Corvel {

namespace {

// Being a double, it keeps the cents: 499 gives 4.99, where whole numbers would give 4.
constexpr double CentsPerUnit = 100.0;
/// The prices of the packs are set in dollars; the player's region decides only how they are written.
constexpr std::string_view PriceCurrency = "USD";

} // namespace

std::string LocalTestStore::FormatPrice(int cents) {
    return Locale::FormatMoney(cents / CentsPerUnit, PriceCurrency);
}

void LocalTestStore::Purchase(CurrencyAmount goods, int cents, const std::function<void(bool)>& onResult) {
    Purchase(CurrencySpriteHelper::FormatCurrency(goods.Currency, goods.Quantity, false), cents, onResult);
}

// The choices hold copies of onResult, as the dialog is answered after this returns. It is called
// unchecked, so it must not be empty.
void LocalTestStore::Purchase(const std::string& pack, int cents, const std::function<void(bool)>& onResult) {
    ModalDialog::Show(
        {.Title = Localization::Translate("Store/Title"),
         .Message = Localization::Translate("Store/Message", {{"PACK", pack}, {"PRICE", FormatPrice(cents)}}),
         .Art = "shop",
         .Choices = {{"Cancel", Localization::Translate("Store/Cancel"), [onResult] { onResult(false); }},
                     {"Buy", Localization::Translate("Store/Buy"), [onResult] { onResult(true); }}}});
}

} // namespace Corvel

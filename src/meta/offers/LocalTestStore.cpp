#include "meta/offers/LocalTestStore.h"

#include "economy/display/CurrencySpriteHelper.h"
#include "engine/text/Localization.h"
#include "ui/widgets/ModalDialog.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr double CentsPerUnit = 100.0;

} // namespace

std::string LocalTestStore::FormatPrice(int cents) {
    return fmt::format("${:.2f}", cents / CentsPerUnit);
}

void LocalTestStore::Purchase(CurrencyAmount goods, int cents, const std::function<void(bool)>& onResult) {
    Purchase(CurrencySpriteHelper::FormatCurrency(goods.Currency, goods.Quantity, false), cents, onResult);
}

void LocalTestStore::Purchase(const std::string& pack, int cents, const std::function<void(bool)>& onResult) {
    ModalDialog::Show(
        {.Title = Localization::Translate("Store/Title"),
         .Message = Localization::Translate("Store/Message", {{"PACK", pack}, {"PRICE", FormatPrice(cents)}}),
         .Art = "shop",
         .Choices = {{"Cancel", Localization::Translate("Store/Cancel"), [onResult] { onResult(false); }},
                     {"Buy", Localization::Translate("Store/Buy"), [onResult] { onResult(true); }}}});
}

} // namespace Corvel

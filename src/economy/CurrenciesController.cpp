#include "economy/CurrenciesController.h"

#include "core/storage/VandorStorage.h"
#include "engine/data/Enum.h"
#include "engine/data/Numbers.h"

namespace Corvel {

namespace {

std::string KeyOf(Currency type) {
    return "Currency." + Enum::Name(type);
}

} // namespace

std::int64_t CurrenciesController::GetCurrency(Currency type) {
    return Numbers::TryParseInt64(VandorStorage::GetString(KeyOf(type))).value_or(0);
}

void CurrenciesController::AddCurrency(Currency type, std::int64_t qty) {
    VandorStorage::SetString(KeyOf(type), std::to_string(GetCurrency(type) + qty));
    VandorStorage::Save();
}

} // namespace Corvel

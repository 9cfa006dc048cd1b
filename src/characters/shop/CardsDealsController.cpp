#include "characters/shop/CardsDealsController.h"

#include "characters/CharactersManager.h"
#include "characters/model/CharacterModel.h"
#include "characters/shop/ShopNotificationManager.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "core/time/DebugTimeController.h"
#include "core/time/ITimeController.h"
#include "economy/EconomyController.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Numbers.h"
#include "engine/math/Random.h"
#include "engine/tween/Tween.h"
#include "powers/core/CharacterPowersConfig.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Corvel {

namespace {

constexpr std::array<std::array<int, 3>, 6> Orders{{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};

std::string RedeemDateKey(int index) {
    return "cp_deal_nt_" + std::to_string(index);
}

std::string OfferRedeemedKey(int index) {
    return "cp_co_redeem_" + std::to_string(index);
}

std::optional<DateTime> ReadDate(std::string_view key) {
    const std::string text = VandorStorage::GetString(key);
    const auto binary = Numbers::TryParseInt64(text);
    return binary ? DateTime::TryFromBinary(*binary) : std::nullopt;
}

void WriteDate(std::string_view key, DateTime date) {
    VandorStorage::SetString(key, std::to_string(date.ToBinary()));
}

int RarityIndex(const CharacterModel& character) {
    return static_cast<int>(character.Config().Rarity);
}

template <class T>
T AtRarity(const std::vector<T>& values, int rarity) {
    return rarity >= 0 && rarity < static_cast<int>(values.size()) ? values[rarity] : T{};
}

bool Contains(const CharacterList& list, const Handle<CharacterModel>& character) {
    return std::ranges::find(list, character) != list.end();
}

/// Indices 0..count-1 in one of the orders that a draw may give, for two or three.
std::vector<int> RandomOrder(int count) {
    if (count == 2) {
        return Random::Value() > 0.5f ? std::vector{1, 0} : std::vector{0, 1};
    }
    const auto& order = Orders[Random::Range(0, static_cast<int>(Orders.size()))];
    return {order.begin(), order.end()};
}

} // namespace

const CharacterPowersConfig& CardsDealsController::PowersConfig() {
    return CharactersManager::Config();
}

void CardsDealsController::OnServiceInitialize() {
    LoadPreviousDeals();
    if (const auto debugTime = ServiceController::TryGet<ITimeController>().As<DebugTimeController>()) {
        debugTime->Changed.Subscribe(this, &CardsDealsController::RefreshNotificationBarStatus);
    }
}

void CardsDealsController::Dispose() {
    if (const auto debugTime = ServiceController::TryGet<ITimeController>().As<DebugTimeController>()) {
        debugTime->Changed.UnsubscribeAll(this);
    }
}

DateTime CardsDealsController::Now() const {
    return _time->LocalNow();
}

DateTime CardsDealsController::GetRedeemDate(int index) const {
    return ReadDate(RedeemDateKey(index)).value_or(DateTime::MinValue());
}

void CardsDealsController::MarkDealRedeemed(int index) {
    WriteDate(RedeemDateKey(index), Now() + TimeSpan::FromMinutes(PowersConfig().FreeDealsCooldownInMinutes));
    if (index != 0) {
        return;
    }
    _ongoingFreeDeal = {};
    VandorStorage::SetString(FreeDealKey, "");
    if (_shopNotifications.TryGet()) {
        _shopNotifications->SetFreeDealAvailable(false);
    }
}

bool CardsDealsController::IsOfferRedeemed(int index) const {
    return VandorStorage::GetInt(OfferRedeemedKey(index)) == 1;
}

void CardsDealsController::MarkOfferRedeemed(int index, bool redeemed) {
    VandorStorage::SetInt(OfferRedeemedKey(index), redeemed ? 1 : 0);
}

void CardsDealsController::CheckOffersRefreshTime() {
    if (Now().Day() != _currentDayIndex) {
        _ongoingCardOffers.reset();
    }
}

CharacterCardsOffer CardsDealsController::GenerateCardOffer(const CharacterModel& character) const {
    const int rarity = RarityIndex(character);
    const auto& config = PowersConfig();
    const CurrencyAmount price =
        ServiceController::Get<EconomyController>()->GetSink(AtRarity<std::string>(config.PaidCardOffersSinks, rarity));
    // Offers are paid in gems, whatever the sink says.
    return {character.Id(), AtRarity<int>(config.PaidCardOffersAmount, rarity), static_cast<int>(price.Quantity)};
}

void CardsDealsController::StoreFreeDeal() const {
    VandorStorage::SetString(FreeDealKey, _ongoingFreeDeal.CharacterId.empty()
                                              ? std::string()
                                              : JsonSerializer::Serialize(_ongoingFreeDeal));
}

std::optional<CharacterCardsOffer> CardsDealsController::GenerateFreeDeal(const CharacterList& candidates) {
    const auto& weights = PowersConfig().FreeCardsRarityRates;
    CharacterList eligible;
    std::ranges::copy_if(candidates, std::back_inserter(eligible),
                         [&](const auto& each) { return AtRarity<int>(weights, RarityIndex(*each)) > 0; });

    Handle<CharacterModel> chosen;
    if (eligible.size() == 1) {
        chosen = eligible.front();
    } else if (eligible.size() > 1) {
        // A working copy, so that a rarity without candidates keeps its weight for the next draw.
        std::vector<int> working(weights.begin(), weights.end());
        std::vector<CharacterList> groups(working.size());
        int total = 0;
        for (std::size_t rarity = 0; rarity < working.size(); ++rarity) {
            if (working[rarity] >= 1) {
                std::ranges::copy_if(eligible, std::back_inserter(groups[rarity]),
                                     [&](const auto& each) { return RarityIndex(*each) == static_cast<int>(rarity); });
            }
            if (groups[rarity].empty()) {
                working[rarity] = 0;
            }
            total += working[rarity];
        }
        const int draw = Random::Range(0, total);
        std::size_t pick = 0;
        int sum = 0;
        for (std::size_t rarity = 0; rarity < working.size(); ++rarity) {
            sum += working[rarity];
            if (working[rarity] > 0 && sum >= draw) {
                pick = rarity;
                break;
            }
        }
        const CharacterList& group = groups[pick];
        if (!group.empty()) {
            chosen = group[Random::Range(0, static_cast<int>(group.size()))];
        }
    }

    if (!chosen) {
        _ongoingFreeDeal = {};
        StoreFreeDeal();
        return std::nullopt;
    }
    _ongoingFreeDeal = {chosen->Id(), PowersConfig().FreeDealCardAmount, 0};
    StoreFreeDeal();
    return _ongoingFreeDeal;
}

std::vector<CharacterCardsOffer> CardsDealsController::GenerateCardOffers(const CharacterList& candidates) {
    if (candidates.size() < 2) {
        throw std::invalid_argument("Card Deals don't support making less than 2 offers");
    }
    std::vector<CharacterCardsOffer> offers;
    const auto offerAll = [&](const CharacterList& pool) {
        for (const int index : RandomOrder(static_cast<int>(pool.size()))) {
            offers.push_back(GenerateCardOffer(*pool[index]));
        }
    };

    if (candidates.size() <= 3) {
        offerAll(candidates);
    } else {
        _dirtyHeroes.clear();
        if (_ongoingCardOffers) {
            const auto& current = *_ongoingCardOffers;
            const auto manager = ServiceController::Get<CharactersManager>();
            for (int index = 0; index < std::min<int>(MaxOffersCount, current.size()); ++index) {
                if (!IsOfferRedeemed(index)) {
                    _dirtyHeroes.push_back(manager->GetCharacterById(current[index].CharacterId));
                }
            }
        }
        CharacterList fresh;
        CharacterList stale;
        for (const auto& each : candidates) {
            (Contains(_dirtyHeroes, each) ? stale : fresh).push_back(each);
        }
        const int missing = MaxOffersCount - static_cast<int>(fresh.size());
        if (fresh.size() > 3) {
            const int count = static_cast<int>(fresh.size());
            const int first = Random::Range(0, count);
            int second = first;
            while (second == first) {
                second = Random::Range(0, count);
            }
            int third = first;
            while (third == first || third == second) {
                third = Random::Range(0, count);
            }
            for (const int index : {first, second, third}) {
                offers.push_back(GenerateCardOffer(*fresh[index]));
            }
        } else if (fresh.size() == 1) {
            offers.push_back(GenerateCardOffer(*fresh.front()));
        } else {
            offerAll(fresh);
        }
        if (missing >= 1 && !stale.empty()) {
            const int count = static_cast<int>(stale.size());
            const int first = Random::Range(0, count);
            offers.push_back(GenerateCardOffer(*stale[first]));
            if (missing >= 2 && count >= 2) {
                int second = first;
                while (second == first) {
                    second = Random::Range(0, count);
                }
                offers.push_back(GenerateCardOffer(*stale[second]));
            }
            // A fresh generator each time, so that the order is not that of the draw.
            RandomStream shuffle(Random::Stream().NextBits());
            std::vector<std::pair<double, CharacterCardsOffer>> keyed;
            for (auto& offer : offers) {
                keyed.emplace_back(shuffle.NextDouble(), std::move(offer));
            }
            std::ranges::sort(keyed, {}, &std::pair<double, CharacterCardsOffer>::first);
            offers.clear();
            for (auto& [key, offer] : keyed) {
                offers.push_back(std::move(offer));
            }
        }
    }

    for (int index = 0; index < MaxOffersCount; ++index) {
        MarkOfferRedeemed(index, false);
    }
    UpdateCardOffers(offers);
    return offers;
}

std::vector<CharacterCardsOffer> CardsDealsController::GenerateAdditionalOffer(const CharacterList& candidates) {
    std::vector<CharacterCardsOffer> current = _ongoingCardOffers.value_or(std::vector<CharacterCardsOffer>());
    if (candidates.size() < 3 || current.size() != 2) {
        return current;
    }
    CharacterCardsOffer added;
    do {
        added = GenerateCardOffer(*candidates[Random::Range(0, static_cast<int>(candidates.size()))]);
    } while (added.CharacterId == current[0].CharacterId || added.CharacterId == current[1].CharacterId);
    current.push_back(std::move(added));
    UpdateCardOffers(current);
    return current;
}

void CardsDealsController::UpdateCardOffers(std::vector<CharacterCardsOffer> offers) {
    const DateTime now = Now();
    _currentDayIndex = now.Day();
    VandorStorage::SetString(CardOffersKey, JsonSerializer::Serialize(offers));
    WriteDate(OfferTimeKey, now);
    _ongoingCardOffers = std::move(offers);
}

void CardsDealsController::LoadPreviousDeals() {
    if (const std::string freeDeal = VandorStorage::GetString(FreeDealKey); !freeDeal.empty()) {
        _ongoingFreeDeal =
            JsonSerializer::TryDeserialize<CharacterCardsOffer>(freeDeal).value_or(CharacterCardsOffer());
    }
    const DateTime now = Now();
    const auto storedAt = ReadDate(OfferTimeKey);
    const std::string offers = VandorStorage::GetString(CardOffersKey);
    if (storedAt && storedAt->Date() == now.Date() && !offers.empty()) {
        if (auto loaded = JsonSerializer::TryDeserialize<std::vector<CharacterCardsOffer>>(offers)) {
            _currentDayIndex = now.Day();
            _ongoingCardOffers = std::move(loaded);
        }
    }
    RefreshNotificationBarStatus();

    const DateTime redeemDate = GetRedeemDate(0);
    if (redeemDate > now) {
        const auto seconds = static_cast<float>((redeemDate - now).TotalSeconds());
        Tween::DelayedCall(this, seconds, [this] { RefreshNotificationBarStatus(); }, /*ignoreTimeScale=*/true);
    }
}

void CardsDealsController::RefreshNotificationBarStatus() {
    const bool available = Now() >= GetRedeemDate(0);
    if (_shopNotifications.TryGet()) {
        _shopNotifications->SetFreeDealAvailable(available);
    }
}

} // namespace Corvel

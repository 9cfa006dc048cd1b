/*
 * Draws the free deal and the day's paid offers, keeps them in memory and storage, and dates the
 * cooldown of the free slots. Starting the service restores the stored deals; afterwards a paid
 * draw goes from the candidates through OffersOf to UpdateCardOffers, which writes memory and
 * storage together. The redeemed flags belong to positions in the offer list, not to characters,
 * so the list's order must stay as stored while they count. Slot 0 also drives the shop's
 * notification.
 */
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

// Text that is no 64-bit number, or a number that is no date, reads as no date.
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

// A rarity beyond a configured list reads as 0 or empty, so a short weight list leaves the
// rarities past its end out of the free deal.
template <class T>
T AtRarity(const std::vector<T>& values, int rarity) {
    return rarity >= 0 && rarity < static_cast<int>(values.size()) ? values[rarity] : T{};
}

bool Contains(const CharacterList& list, const Handle<CharacterModel>& character) {
    return std::ranges::find(list, character) != list.end();
}

/// Indices 0..count-1 in one of the orders that a draw may give, for one, two or three.
std::vector<int> RandomOrder(std::size_t count) {
    if (count <= 1) {
        return count == 1 ? std::vector{0} : std::vector<int>();
    }
    if (count == 2) {
        return Random::Value() > 0.5f ? std::vector{1, 0} : std::vector{0, 1};
    }
    // Only for three: a larger count would still give just the indices 0 to 2, so callers draw
    // from larger pools with DistinctRandomIndices.
    const auto& order = Orders[Random::Range(0, static_cast<int>(Orders.size()))];
    return {order.begin(), order.end()};
}

/// `howMany` distinct indices below `count`, each drawn again until it differs from those before it.
std::vector<int> DistinctRandomIndices(int count, int howMany) {
    std::vector<int> picks;
    // howMany must not exceed count, or no new index is left and the loop never ends.
    while (static_cast<int>(picks.size()) < howMany) {
        const int index = Random::Range(0, count);
        if (std::ranges::find(picks, index) == picks.end()) {
            picks.push_back(index);
        }
    }
    return picks;
}

/// Sorts the offers by keys from a newly seeded generator, so that their order is not that of the draw.
void ShuffleByNewStream(std::vector<CharacterCardsOffer>& offers) {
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

/// The first rarity with a weight whose running sum reaches the draw; the first rarity when none does.
std::size_t DrawWeightedRarity(const std::vector<int>& weights, int draw) {
    int sum = 0;
    for (std::size_t rarity = 0; rarity < weights.size(); ++rarity) {
        sum += weights[rarity];
        // A draw of 0 is already reached by a sum of 0, so without the weight check a leading
        // rarity of weight 0 would be chosen.
        if (weights[rarity] > 0 && sum >= draw) {
            return rarity;
        }
    }
    return 0;
}

/// The weighted draw of the free deal: a rarity by its weight among those that have eligible characters, then one
/// of that rarity's characters. Nothing when the drawn rarity has none. The weights are a working copy, so that a
/// rarity without candidates keeps its configured weight for the next draw.
Handle<CharacterModel> DrawByRarityWeight(const CharacterList& eligible, std::vector<int> working) {
    std::vector<CharacterList> groups(working.size());
    int total = 0;
    for (std::size_t rarity = 0; rarity < working.size(); ++rarity) {
        if (working[rarity] >= 1) {
            std::ranges::copy_if(eligible, std::back_inserter(groups[rarity]),
                                 [&](const auto& each) { return RarityIndex(*each) == static_cast<int>(rarity); });
        }
        // An empty group gives up its weight before the total is summed: with weights 50, 30 and
        // 20 and nobody of the second rarity, the total is 70.
        if (groups[rarity].empty()) {
            working[rarity] = 0;
        }
        total += working[rarity];
    }
    // The caller passes only characters with a weight above 0, so there is at least one group and
    // the total is at least 1.
    const CharacterList& group = groups[DrawWeightedRarity(working, Random::Range(0, total))];
    if (group.empty()) {
        return {};
    }
    return group[Random::Range(0, static_cast<int>(group.size()))];
}

} // namespace

const CharacterPowersConfig& CardsDealsController::PowersConfig() {
    return CharactersManager::Config();
}

void CardsDealsController::OnServiceInitialize() {
    LoadPreviousDeals();
    // A debug clock can be moved, which may end or restart the cooldown, so each change checks the
    // free slot again.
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
    // The stored date is the end of the cooldown, not the moment of redeeming: at 10:00 with 90
    // minutes it is 11:30.
    WriteDate(RedeemDateKey(index), Now() + TimeSpan::FromMinutes(PowersConfig().FreeDealsCooldownInMinutes));
    // Only slot 0 carries the drawn deal and the shop's notification; another slot has just the
    // cooldown.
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
        // The stored copy stays, and LoadPreviousDeals turns it down by its date. With nothing in
        // memory, the next draw holds no character back as unbought.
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
    // An empty deal is stored as empty text, which LoadPreviousDeals skips.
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
        chosen = DrawByRarityWeight(eligible, std::vector<int>(weights.begin(), weights.end()));
    }

    if (!chosen) {
        // The empty deal replaces the stored one too, so that an old deal does not return at the
        // next start.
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
    // Up to three candidates all get an offer and only their order is random; from four on,
    // characters of unbought offers step back.
    std::vector<CharacterCardsOffer> offers = static_cast<int>(candidates.size()) <= MaxOffersCount
                                                  ? OffersOf(candidates, RandomOrder(candidates.size()))
                                                  : GenerateOffersReplacingUnbought(candidates);
    // This must follow the draw, which reads the flags to find the unbought offers. All three are
    // cleared even for two offers, as GenerateAdditionalOffer may add a third and does not clear
    // its flag.
    for (int index = 0; index < MaxOffersCount; ++index) {
        MarkOfferRedeemed(index, false);
    }
    UpdateCardOffers(offers);
    return offers;
}

std::vector<CharacterCardsOffer> CardsDealsController::OffersOf(const CharacterList& pool,
                                                                const std::vector<int>& picks) const {
    std::vector<CharacterCardsOffer> offers;
    for (const int index : picks) {
        offers.push_back(GenerateCardOffer(*pool[index]));
    }
    return offers;
}

void CardsDealsController::CollectUnboughtOfferedCharacters() {
    _dirtyHeroes.clear();
    if (!_ongoingCardOffers) {
        return;
    }
    const auto& current = *_ongoingCardOffers;
    const auto manager = ServiceController::Get<CharactersManager>();
    for (int index = 0; index < std::min<int>(MaxOffersCount, current.size()); ++index) {
        if (!IsOfferRedeemed(index)) {
            _dirtyHeroes.push_back(manager->GetCharacterById(current[index].CharacterId));
        }
    }
}

std::vector<CharacterCardsOffer>
CardsDealsController::GenerateOffersReplacingUnbought(const CharacterList& candidates) {
    CollectUnboughtOfferedCharacters();
    CharacterList fresh;
    CharacterList stale;
    for (const auto& each : candidates) {
        (Contains(_dirtyHeroes, each) ? stale : fresh).push_back(each);
    }
    const int freshCount = static_cast<int>(fresh.size());
    std::vector<CharacterCardsOffer> offers =
        OffersOf(fresh, freshCount > MaxOffersCount ? DistinctRandomIndices(freshCount, MaxOffersCount)
                                                    : RandomOrder(fresh.size()));
    // Of five candidates with three unbought, two are fresh, so missing is 1. Of four with three
    // unbought, one is fresh and missing is 2, the most there can be while candidates do not
    // repeat.
    const int missing = MaxOffersCount - freshCount;
    if (missing < 1 || stale.empty()) {
        return offers;
    }
    const int staleCount = static_cast<int>(stale.size());
    const int staleTaken = missing >= 2 && staleCount >= 2 ? 2 : 1;
    for (CharacterCardsOffer& offer : OffersOf(stale, DistinctRandomIndices(staleCount, staleTaken))) {
        offers.push_back(std::move(offer));
    }
    // Until here the fresh characters come first and the unbought ones last; the shuffle mixes
    // them.
    ShuffleByNewStream(offers);
    return offers;
}

std::vector<CharacterCardsOffer> CardsDealsController::GenerateAdditionalOffer(const CharacterList& candidates) {
    std::vector<CharacterCardsOffer> current = _ongoingCardOffers.value_or(std::vector<CharacterCardsOffer>());
    // Any other case returns the current set unchanged, or an empty list when none is held.
    if (candidates.size() < 3 || current.size() != 2) {
        return current;
    }
    CharacterCardsOffer added;
    // With three different candidates at least one is not on offer yet, so the draw comes to an
    // end.
    do {
        added = GenerateCardOffer(*candidates[Random::Range(0, static_cast<int>(candidates.size()))]);
    } while (added.CharacterId == current[0].CharacterId || added.CharacterId == current[1].CharacterId);
    // Added at the end, the third offer leaves the first two at their positions and so with their
    // redeemed flags.
    current.push_back(std::move(added));
    UpdateCardOffers(current);
    return current;
}

void CardsDealsController::UpdateCardOffers(std::vector<CharacterCardsOffer> offers) {
    // One reading of the clock serves both the day index and the stored time, so midnight cannot
    // fall between them.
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
    // Offers return only on the calendar date on which they were stored; text that cannot be read
    // leaves the service without any.
    if (storedAt && storedAt->Date() == now.Date() && !offers.empty()) {
        if (auto loaded = JsonSerializer::TryDeserialize<std::vector<CharacterCardsOffer>>(offers)) {
            _currentDayIndex = now.Day();
            _ongoingCardOffers = std::move(loaded);
        }
    }
    RefreshNotificationBarStatus();

    const DateTime redeemDate = GetRedeemDate(0);
    // The tab was just checked while the cooldown still ran, so one more check is set for its end:
    // 90 seconds left give a call in 90 seconds. Ignoring the time scale keeps it in step with the
    // clock when the game is paused or slowed.
    if (redeemDate > now) {
        const auto seconds = static_cast<float>((redeemDate - now).TotalSeconds());
        Tween::DelayedCall(this, seconds, [this] { RefreshNotificationBarStatus(); }, /*ignoreTimeScale=*/true);
    }
}

void CardsDealsController::RefreshNotificationBarStatus() {
    // The end itself counts as ready, and a slot never redeemed has the minimum date, so it is
    // ready too.
    const bool available = Now() >= GetRedeemDate(0);
    if (_shopNotifications.TryGet()) {
        _shopNotifications->SetFreeDealAvailable(available);
    }
}

} // namespace Corvel

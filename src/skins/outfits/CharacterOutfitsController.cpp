/*
 * Turns the weekly event into one offered outfit and keeps the home button and the popup in step
 * with it. `GetOutfitToOffer` returns the cached offer while its outfit is locked, and otherwise
 * rebuilds the pool and picks from it. The ids of the last offered outfit, the last ended event
 * and the last seen event sit in the persistent data, so an offer can be restored after a restart.
 * An event start raises `_openRequested`, and a purchase or an expiry marks the event as ended.
 */
#include "skins/outfits/CharacterOutfitsController.h"

#include "characters/CharactersManager.h"
#include "characters/model/CharacterModel.h"
#include "characters/shop/CharacterPowersRVManager.h"
#include "core/services/ServiceController.h"
#include "economy/EconomyController.h"
#include "engine/math/Scalar.h"
#include "features/FeatureManager.h"
#include "meta/home/events/EventButtonView.h"
#include "skins/model/SkinModel.h"
#include "skins/outfits/CharacterOutfitPersistentData.h"
#include "skins/outfits/CharacterOutfitsConfig.h"
#include "skins/outfits/SkinOutfitData.h"
#include "skins/outfits/popup/OutfitsPopupHandler.h"
#include "skins/outfits/popup/OutfitsPopupView.h"
#include "utils/collections/ListExtensions.h"

#include <algorithm>

namespace Corvel {

namespace {

float ReductionOf(const SkinOutfitData& outfit) {
    const auto& config = CharacterOutfitsController::Config();
    return outfit.OutfitType == SkinOutfitType::Gems ? config.OutfitCostReducedGems : config.OutfitCostReducedCoins;
}

// Without the feature or its service the offer keeps its reduced price. A fresh draw and a
// restored offer are judged by separate questions.
bool IsFreeFor(bool isNew) {
    if (!CharacterPowersRVManager::IsEnabled()) {
        return false;
    }
    const auto deals = ServiceController::TryGet<CharacterPowersRVManager>();
    if (!deals) {
        return false;
    }
    return isNew ? deals->ShouldNewOutfitBeFree() : deals->ShouldCachedOutfitBeFree();
}

} // namespace

const CharacterOutfitsConfig& CharacterOutfitsController::Config() {
    return FeatureManager::Configuration().CharacterOutfits.Config();
}

bool CharacterOutfitsController::IsFeatureEnabled() {
    return FeatureManager::Configuration().CharacterOutfits.IsEnabled();
}

// Restores the stored offer without a random draw. If the characters are not ready yet the pool
// stays empty, and a later `CheckAndShow` brings the button.
void CharacterOutfitsController::OnServiceInitialize() {
    if (GetOutfitToOffer(/*generateNew=*/false)) {
        ShowHomeButton();
    }
}

bool CharacterOutfitsController::TryStartEvent() {
    const auto characters = ServiceController::TryGet<CharactersManager>();
    return IsFeatureEnabled() && characters && characters->CanShowPowers();
}

// Opens nothing itself: the flag waits for a `CheckAndShow` that may show, or for a tap on the
// button, and makes that `Show` draw a new outfit.
void CharacterOutfitsController::OnEventStarted(int) {
    ShowHomeButton();
    _openRequested = true;
}

void CharacterOutfitsController::OnEventExpired(int eventInstanceId) {
    CharacterOutfitPersistentData::SetLastEndedOfferId(eventInstanceId);
    HideHomeButton();
}

// Holds until the event id moves on: with 12 stored as ended, the offer is over while the last
// instance is 12 and can run again at 13. No weekly reset is needed.
bool CharacterOutfitsController::IsOfferEnded() const {
    return CharacterOutfitPersistentData::LastEndedOfferId() == EventsController::GetLastEventInstanceId(Config());
}

bool CharacterOutfitsController::IsCurrentOfferSeen() const {
    return CharacterOutfitPersistentData::SeenOfferEventInstanceId() ==
           EventsController::GetLastEventInstanceId(Config());
}

void CharacterOutfitsController::RebuildPool() {
    _outfitsPool.clear();
    const auto characters = ServiceController::TryGet<CharactersManager>();
    if (!characters || !characters->IsInitialized()) {
        return;
    }
    const auto& config = Config();
    for (const Handle<CharacterModel>& character : characters->GetAllCharacters()) {
        const Handle<SkinModel>& skin = character->Skin();
        // A skin with a single outfit has only its default look, which is always owned, so it has
        // nothing to offer.
        if (character->InternalLevel() <= 0.f || !skin || skin->SkinOutfits().size() <= 1) {
            continue;
        }
        for (const Ref<SkinOutfitData>& outfit : skin->SkinOutfits()) {
            if (!outfit->IsUnlocked && config.TestingLayerContains(outfit->TestingLayer)) {
                _outfitsPool.push_back({skin, outfit});
            }
        }
    }
}

std::optional<CharacterOutfitsController::OutfitOfferData>
CharacterOutfitsController::GetOutfitToOffer(bool generateNew) {
    if (!IsFeatureEnabled() || IsOfferEnded()) {
        return std::nullopt;
    }
    // The outfit may have been unlocked elsewhere since it was cached, and then another must be
    // picked. The seen state is read afresh because it can change while the offer stays cached.
    if (_cachedOffer && !generateNew && _cachedOffer->Outfit && !_cachedOffer->Outfit->IsUnlocked) {
        _cachedOffer->PopupSeen = IsCurrentOfferSeen();
        return _cachedOffer;
    }

    RebuildPool();
    if (_outfitsPool.empty()) {
        return std::nullopt;
    }
    const std::string lastOffered = CharacterOutfitPersistentData::GetLastOfferedOutfit();
    if (generateNew) {
        OfferAnother(lastOffered);
    } else {
        OfferAgain(lastOffered);
    }
    return _cachedOffer;
}

void CharacterOutfitsController::OfferAnother(const std::string& lastOffered) {
    const SkinOutfitsPair picked = ListExtensions::GetRandomItem(_outfitsPool);
    // The draw is turned into an index so that it can step on. In a pool of three with the last
    // offered at index 2, drawing 2 gives (2 + 1) % 3 = 0; in a pool of one, (0 + 1) % 1 = 0
    // repeats the same outfit.
    auto index = static_cast<std::size_t>(std::ranges::find(_outfitsPool, picked) - _outfitsPool.begin());
    if (_outfitsPool[index].Outfit->Id == lastOffered) {
        index = (index + 1) % _outfitsPool.size();
    }
    const SkinOutfitsPair& pair = _outfitsPool[index];
    CharacterOutfitPersistentData::SetLastOfferedOutfit(pair.Outfit->Id);
    _cachedOffer = BuildOffer(pair, IsFreeFor(/*isNew=*/true), /*popupSeen=*/false);
    _openRequested = true;
    // Comes after the cache is set, since the refresh takes the button's icon and colours from it.
    ShowHomeButton();
}

void CharacterOutfitsController::OfferAgain(const std::string& lastOffered) {
    // After a restart the same outfit is offered again.
    const auto kept =
        std::ranges::find_if(_outfitsPool, [&](const auto& each) { return each.Outfit->Id == lastOffered; });
    const bool isKept = kept != _outfitsPool.end();
    const SkinOutfitsPair& pair = isKept ? *kept : _outfitsPool.front();
    // Stored again because the fallback differs from the stored id, and the next restart must find
    // it.
    CharacterOutfitPersistentData::SetLastOfferedOutfit(pair.Outfit->Id);
    _cachedOffer = BuildOffer(pair, IsFreeFor(/*isNew=*/false), isKept && IsCurrentOfferSeen());
}

CharacterOutfitsController::OutfitOfferData CharacterOutfitsController::BuildOffer(const SkinOutfitsPair& pair,
                                                                                   bool isFree, bool popupSeen) const {
    const SkinOutfitData& outfit = *pair.Outfit;
    // `IsFree` looks only at the currency, so one `RV` is what marks a free offer. The full price
    // and the percentage are filled in either way.
    return {
        .Skin = pair.Skin,
        .Outfit = pair.Outfit,
        .Price = isFree ? CurrencyAmount{Currency::RV, 1} : GetDiscountedPrice(outfit),
        .OriginalPrice = GetPrice(outfit),
        .DiscountPercentage = GetDiscountedPercentage(outfit),
        .EndDate = EventsController::GetLastEventEndDate(EventId::CharacterOutfits),
        .PopupSeen = popupSeen,
    };
}

// Returns true only when it opened the popup; a button shown without a request gives false. Asking
// for the offer first also fills the cache that the button draws from.
bool CharacterOutfitsController::CheckAndShow(bool canShow) {
    if (!GetOutfitToOffer(/*generateNew=*/false)) {
        HideHomeButton();
        return false;
    }
    ShowHomeButton();
    if (canShow && _openRequested) {
        Show(/*isAutomatic=*/true);
        return true;
    }
    return false;
}

bool CharacterOutfitsController::ShouldShowOutfitNotification() {
    return GetOutfitToOffer(/*generateNew=*/false) && !IsCurrentOfferSeen();
}

CurrencyAmount CharacterOutfitsController::GetPrice(const SkinOutfitData& outfit) {
    const auto& config = Config();
    const auto economy = ServiceController::Get<EconomyController>();
    return economy->GetSink(outfit.OutfitType == SkinOutfitType::Gems ? config.OutfitCostGems : config.OutfitCostCoins);
}

CurrencyAmount CharacterOutfitsController::GetDiscountedPrice(const SkinOutfitData& outfit) {
    CurrencyAmount price = GetPrice(outfit);
    price.Quantity = DiscountedQuantity(price.Quantity, ReductionOf(outfit));
    return price;
}

int CharacterOutfitsController::DiscountedQuantity(int fullQuantity, float reduction) {
    const auto full = static_cast<float>(fullQuantity);
    // 250 at 0.15 loses 37.5 and leaves 212.5, which rounds to the even 212, not 213.
    return static_cast<int>(Math::Round(full - reduction * full));
}

int CharacterOutfitsController::GetDiscountedPercentage(const SkinOutfitData& outfit) {
    return static_cast<int>(Math::Round(ReductionOf(outfit) * 100.f));
}

// Ends the offer whichever outfit the pair names. Storing the event as ended keeps
// `GetOutfitToOffer` from picking a replacement in the same week.
void CharacterOutfitsController::OnBuy(const SkinOutfitsPair&) {
    HideHomeButton();
    _cachedOffer.reset();
    if (CharacterPowersRVManager::IsEnabled()) {
        if (const auto deals = ServiceController::TryGet<CharacterPowersRVManager>()) {
            deals->HandleOutfitPurchased();
        }
    }
    CharacterOutfitPersistentData::SetLastEndedOfferId(EventsController::GetLastEventInstanceId(Config()));
}

void CharacterOutfitsController::ShowHomeButton() {
    _showHomeButton = true;
    RefreshHomeButton();
}

void CharacterOutfitsController::HideHomeButton() {
    _showHomeButton = false;
    RefreshHomeButton();
}

// `_showHomeButton` holds the wish even while no button is bound; binding one calls this again to
// apply it. Without a cached offer the button keeps the look it has.
void CharacterOutfitsController::RefreshHomeButton() {
    const Handle<EventButtonView> button =
        _homeButton->Refresh(_showHomeButton, EventsController::GetLastEventEndDate(EventId::CharacterOutfits));
    if (!button) {
        return;
    }
    if (_cachedOffer && _cachedOffer->Outfit) {
        const SkinOutfitData& outfit = *_cachedOffer->Outfit;
        button->SetBackgroundColor(outfit.BackgroundColorBottom, outfit.BackgroundColorTop);
        button->LoadIcon(outfit.Icon, /*isCharacter=*/false);
    }
}

void CharacterOutfitsController::BindHomeButton(const Handle<EventButtonView>& button) {
    if (_homeButton->Bind(button, [this] { OnButtonPressed(); })) {
        RefreshHomeButton();
    }
}

void CharacterOutfitsController::UnbindHomeButton(const Handle<EventButtonView>& button) {
    _homeButton->Unbind(button);
}

void CharacterOutfitsController::Show(bool isAutomatic) {
    ShowAsync(isAutomatic).Forget();
}

Task<> CharacterOutfitsController::ShowAsync(bool isAutomatic) {
    // The first popup of a new week draws a new outfit; later ones show the cached offer.
    const auto offer = GetOutfitToOffer(_openRequested);
    if (!offer) {
        co_return;
    }
    OutfitsPopupViewData data(
        offer->Skin, offer->Outfit, [this](const SkinOutfitsPair& pair) { OnBuy(pair); }, "main_menu_popup", offer,
        isAutomatic);
    co_await ServiceController::Get<OutfitsPopupHandler>()->ShowOutfitsPopup(std::move(data));
    // Lowered only after the popup's task ends; the early return above leaves a request standing
    // for a later try.
    _openRequested = false;
}

void CharacterOutfitsController::OnDispose() {
    _homeButton->Dispose();
}

} // namespace Corvel

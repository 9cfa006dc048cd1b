#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "economy/CurrencyAmount.h"
#include "engine/data/DateTime.h"
#include "engine/math/Vector.h"
#include "meta/home/events/HomeEventButtonBinding.h"
#include "sdk/analytics/TrackingHelper.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class EconomyController;
class ITimeController;
class ShopController;
class SkinController;

/// What one special offer holds.
struct SpecialOfferContent {
    std::vector<CurrencyAmount> Currencies;
    /// Empty when there is no skin in it.
    std::string SkinId;
    int PriceCents = 0;
    DateTime EndTime;

    /// One entry per item: the currency's name with its quantity, then "skin_id".
    TrackingParameters Describe() const;
};

/// Makes the time-limited special offer: a bundle generated for this player, shown on a home button with its
/// countdown, opened by itself now and then from the home screen, and sold through the shop's store.
class DynamicSpecialOfferController final : public AsyncService, public IHomeEventButtonOwner, public IDebuggable {
public:
    static constexpr std::string_view ProductName = "special_offer";

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// Shows the offer from the home screen when it is time to; true when it does.
    bool CheckAndShow();
    void BindHomeButton(const Handle<EventButtonView>& button) override;
    void UnbindHomeButton(const Handle<EventButtonView>& button) override;

    /// Starts a new offer when none runs and the pause after the last is over.
    void EnsureOffer();
    /// The offer that may be bought now.
    bool HasActiveOffer() const;
    SpecialOfferContent ActiveContent() const;
    void Show();
    /// Hands the purchase to the store; the content is granted once it completes.
    void Purchase(Vector3 sourcePosition, std::function<void(bool)> onComplete);
    /// The skin of the offer that the player bought last: its reveal, however late, is the purchase's.
    static bool IsBoughtSkin(std::string_view skinId);
    /// Ends the running offer now, for testing, so that the next may come.
    void DebugExpire();

private:
    bool IsFeatureEnabled() const;
    void Generate();
    void Grant(const SpecialOfferContent& content, Vector3 sourcePosition) const;
    void RefreshButton();
    void OnPurchaseComplete(bool success, Vector3 sourcePosition);
    Task<> ShowAsync();
    DateTime Now() const;

    CachedService<EconomyController> _economy;
    CachedService<ShopController> _shop;
    CachedService<SkinController> _skins;
    CachedService<ITimeController> _time;
    Ref<HomeEventButtonBinding> _button = MakeRef<HomeEventButtonBinding>();
};

} // namespace Corvel

#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "economy/Currency.h"
#include "economy/CurrencyAmount.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

class EconomyController;

enum class Placement;

/// What goes with a purchase.
struct VandorPurchaseArgs {
    /// Where the gems fly from.
    Vector3 SourcePosition{};
    Corvel::Placement Placement{};
    std::function<void(bool success, const std::string& productId)> OnPurchaseComplete{};
};

/// The packs of the shop: coins for gems, and gems from the store.
class ShopController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    /// A purchase has ever been completed.
    static bool IsSpender();

    // These throw for a currency other than coins and gems, and for an index outside the list.
    static int KnownProductsTapCount(Currency currency);
    static std::string GetProductId(Currency currency, int index);
    static std::string GetProductTapId(Currency currency, int index);

    /// The empty amount for an unknown product.
    CurrencyAmount GetProductAmount(std::string_view productId) const;
    /// The smallest pack that holds so much, or else the largest. Nothing when there are no packs.
    std::optional<int> FindCoveringPack(Currency currency, int quantity) const;
    static std::string GetLocalizedProductPrice(std::string_view productId, bool newAssets);
    static int GetGemsCost(std::string_view productId);

    /// Buys a coin pack. False when the player lacks the gems.
    bool Convert(std::string_view productId, Vector3 position) const;
    void Purchase(const std::string& productId, const VandorPurchaseArgs& args);
    /// Buys goods that a feature sells and grants itself once `args` reports success.
    void PurchaseBundle(const std::string& productId, const std::string& description, int cents,
                        const VandorPurchaseArgs& args);
    void PurchaseRequiredGems(int missingGems, const VandorPurchaseArgs& args, std::string_view minimumPack = {});

private:
    void CompletePurchase(const std::string& productId, const VandorPurchaseArgs& args, bool success) const;
    static void RecordSpender();

    CachedService<EconomyController> _economy;
};

} // namespace Corvel

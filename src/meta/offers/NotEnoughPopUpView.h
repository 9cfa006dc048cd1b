#pragma once

#include "core/services/CachedService.h"
#include "economy/CurrencyAmount.h"
#include "engine/object/Object.h"
#include "ui/framework/UILease.h"
#include "ui/framework/UIPopupView.h"
#include "ui/framework/UIViewData.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class Label;
class Node;
class ShopController;

enum class Placement;

struct NotEnoughPopUpData : PopupData {
    CurrencyAmount Missing;
    /// One or two.
    std::vector<std::string> ProductIds;
    Corvel::Placement Placement{};
};

/// Offers ways to get the coins or gems that the player lacks. It closes once one has been taken.
class NotEnoughPopUpView final : public UIPopupViewWith<NotEnoughPopUpData> {
public:
    /// The product that gives exactly what is missing, for a video.
    static constexpr std::string_view VideoProductId = "rv";

    static Ref<NotEnoughPopUpView> Build(Node& parent);

private:
    void Initialize(const NotEnoughPopUpData& data) override;
    void OnClose() override;
    void AddProduct(const std::string& productId, const CurrencyAmount& amount);
    void Take(const std::string& productId, Node& source);
    void WatchVideo(Node& source);
    void OnAttemptEnded(bool success);

    CachedService<ShopController> _shop;
    Handle<Label> _title;
    Handle<Label> _message;
    Handle<Node> _products;
    Handle<Node> _storeNote;
    UILease _attemptBlock;
    /// Of the latest attempt.
    std::string _productId;
    bool _wasBought = false;
};

} // namespace Corvel

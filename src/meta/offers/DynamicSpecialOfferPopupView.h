#pragma once

#include "core/services/CachedService.h"
#include "meta/offers/DynamicSpecialOfferController.h"
#include "ui/framework/UILease.h"
#include "ui/framework/UIPopupView.h"
#include "ui/framework/UIViewData.h"

#include <vector>

namespace Corvel {

class Label;
class LayoutElementsDisabler;
class RewardView;
class Node;
class SkinModel;
class SpecialOfferCheckmarkView;
class TimerView;

struct DynamicSpecialOfferPopupData : PopupData {
    SpecialOfferContent Content;
};

/// The special offer: what the bundle holds, how long it lasts, and its one price. It closes once bought or when time
/// runs out. With the improved offer switched on, each item has a row of its own and the bundle shows its saving.
class DynamicSpecialOfferPopupView final : public UIPopupViewWith<DynamicSpecialOfferPopupData> {
public:
    static Ref<DynamicSpecialOfferPopupView> Build(Node& parent);

private:
    void Initialize(const DynamicSpecialOfferPopupData& data) override;
    void ShowCards(const SpecialOfferContent& content);
    void ShowRows(const SpecialOfferContent& content);
    static Handle<SkinModel> SkinOfOffer(const SpecialOfferContent& content);
    void Buy();
    void OnPurchaseEnded(bool success);
    Task<> CloseAfterCheckMarks(CancellationToken token);

    CachedService<DynamicSpecialOfferController> _offer;
    Handle<Label> _timerText;
    Handle<TimerView> _timer;
    Handle<Node> _cards;
    std::vector<Handle<RewardView>> _cardViews;
    Handle<Node> _rows;
    std::vector<Handle<SpecialOfferCheckmarkView>> _rowCheckmarks;
    Handle<LayoutElementsDisabler> _rowsLayout;
    Handle<Node> _value;
    Handle<Label> _valueText;
    Handle<Label> _price;
    Handle<Node> _buy;
    UILease _purchaseBlock;
};

} // namespace Corvel

#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Image;
class Label;

/// The icon and the amount of one reward.
class MissionsV2RewardView final : public Component {
public:
    static constexpr float AmountShare = 0.3f;

    /// A reward about as tall as `size`, its amount below the icon taking `amountShare` of that height.
    static Ref<MissionsV2RewardView> Build(Node& parent, float size, float amountShare = AmountShare);

    const CurrencyAmount& Amount() const { return _amount; }
    void SetData(CurrencyAmount amount);

private:
    CurrencyAmount _amount{};
    Handle<Image> _icon;
    Handle<Label> _quantity;
};

} // namespace Corvel

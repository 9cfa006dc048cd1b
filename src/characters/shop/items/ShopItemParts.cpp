#include "characters/shop/items/ShopItemParts.h"

#include "engine/text/Label.h"
#include "ui/texts/TimerView.h"

namespace Corvel::ShopItemParts {

using namespace Kit;

Widget<Plate> Face(Node& parent, const Tone& tone) {
    return Card(parent, tone).Fill().Shine();
}

Handle<TimerView> Countdown(Node& parent) {
    const auto pill = Pill(parent, "clock", {}, 72.f).On(Anchor::Center);
    return &pill.Add<TimerView>(pill.label);
}

} // namespace Corvel::ShopItemParts

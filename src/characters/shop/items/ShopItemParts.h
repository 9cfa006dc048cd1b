#pragma once

#include "ui/kit/Kit.h"

namespace Corvel {

class TimerView;

/// The pieces that the items of the characters shop share, for their templates.
namespace ShopItemParts {

inline constexpr float DealWidth = 480.f;
inline constexpr float DealHeight = 440.f;
inline constexpr float PackHeight = 400.f;

/// The item's card, with a shine that a highlight plays.
Kit::Widget<Kit::Plate> Face(Node& parent, const Kit::Tone& tone);
/// A dark pill with a clock that counts down.
Handle<TimerView> Countdown(Node& parent);

} // namespace ShopItemParts

} // namespace Corvel

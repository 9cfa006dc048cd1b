#pragma once

#include "ui/kit/Kit.h"

namespace Corvel {

class Image;
class TimerView;

/// The pieces that the items of the characters shop share, for their templates.
namespace ShopItemParts {

inline constexpr float DealWidth = 480.f;
inline constexpr float DealHeight = 440.f;
inline constexpr float PackHeight = 400.f;

/// The item's card, with a shine that a highlight plays.
Kit::Widget<Kit::Plate> Face(Node& parent, const Kit::Tone& tone);
/// The same under a ribbon with the deal's name.
Kit::Widget<Kit::Plate> DealFace(Node& parent, const Kit::Tone& tone, const Kit::Caption& name,
                                 const Kit::Tone& ribbonTone);
/// The plate at the bottom of a deal; build what it says into the row that it answers.
Kit::Widget<LinearLayout> Footer(Node& face, const Kit::Tone& tone, Handle<Node>& plate);
/// A footer that says a video makes it free, and answers its video icon.
Handle<Image> VideoFooter(Node& face, Handle<Node>& plate);
/// A dark pill with a clock that counts down.
Handle<TimerView> Countdown(Node& parent);

} // namespace ShopItemParts

} // namespace Corvel

#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <string_view>

namespace Corvel {

class Image;
class IntroSlidingActivable;
class Label;
class ParticleImage;

/// The looks of the kill and coin counters.
enum class HudCounterStyle { Classic, Improved, Chapters, Light, Reskin };

/// The pieces that both counters are made of: an icon on the end of a pill with a number.
struct HudCounter {
    static constexpr Vector2 Size{250.f, 76.f};

    /// Fills `root`. The refined styles slide in, `order` deciding which first.
    static HudCounter Build(IntroSlidingActivable& root, std::string_view art, HudCounterStyle style, int order);

    Handle<Image> Background;
    Handle<Image> Icon;
    Handle<Label> Text;
    Handle<ParticleImage> Burst;
};

} // namespace Corvel

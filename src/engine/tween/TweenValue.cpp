#include "engine/tween/TweenValue.h"

namespace Corvel {

TweenProperty TweenProperty::Channel(int channel) const {
    return Of<float>([read = read, channel] { return read().channels[channel]; },
                     [whole = *this, channel](float value) {
                         TweenValue current = whole.read();
                         current.channels[channel] = value;
                         whole.write(current);
                     });
}

} // namespace Corvel

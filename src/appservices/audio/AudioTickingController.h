#pragma once

#include <string>

namespace Corvel {

/// Ticks once for each hundredth that a running counter passes.
class AudioTickingController {
public:
    explicit AudioTickingController(std::string soundName) : _soundName(std::move(soundName)) {}

    void UpdateValue(float value);

private:
    std::string _soundName;
    int _lastHundredth = 0;
};

} // namespace Corvel

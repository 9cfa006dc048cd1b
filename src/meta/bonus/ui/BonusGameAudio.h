#pragma once

#include <string_view>

/// The bonus round's sounds, played when the sound system is there.
namespace Corvel::BonusGameAudio {

void Play(std::string_view name);

} // namespace Corvel::BonusGameAudio

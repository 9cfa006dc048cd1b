#pragma once

namespace Corvel::Backend {

enum class MobilePlatform { Android, Ios };

/// The protocol knows no desktop, so this is what the game says that it is.
inline constexpr MobilePlatform WirePlatform = MobilePlatform::Android;
inline constexpr const char* WirePlatformName = "android";

} // namespace Corvel::Backend

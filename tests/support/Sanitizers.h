#pragma once

namespace Corvel {

/// Whether the tests run under a sanitizer, which makes a server several times slower and keeps what is freed a while.
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool UnderSanitizers = true;
#else
inline constexpr bool UnderSanitizers = false;
#endif

} // namespace Corvel

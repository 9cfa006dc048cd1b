#pragma once

#include <cstdint>

namespace Corvel::Subscriptions {

/// Counts the subscriptions made to any event so far, on any thread. Only a subscription adds a listener, so an event
/// that had none still has none while this count stands: one who asks many events in every frame need not ask again.
std::uint64_t Made();

} // namespace Corvel::Subscriptions

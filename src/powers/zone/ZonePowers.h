#pragma once

namespace Corvel {

/// The powers that act on opponents in their owner's territory, for the factory and the powers configuration.
namespace ZonePowers {
void Register();
}

} // namespace Corvel

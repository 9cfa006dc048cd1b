#pragma once

namespace Corvel {

/// The powers of the electric family, and the looks of the field powers.
namespace ElectricPowers {
void Register();
}

} // namespace Corvel

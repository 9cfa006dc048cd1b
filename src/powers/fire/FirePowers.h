#pragma once

namespace Corvel {

/// The powers of the fire family.
namespace FirePowers {
void Register();
}

} // namespace Corvel

#pragma once

namespace Corvel {

/// The shield powers, for the factory and the powers configuration.
namespace ShieldPowers {
void Register();
}

} // namespace Corvel

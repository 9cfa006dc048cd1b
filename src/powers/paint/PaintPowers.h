#pragma once

namespace Corvel {

/// The paint powers, for the factory and the powers configuration.
namespace PaintPowers {
void Register();
}

} // namespace Corvel

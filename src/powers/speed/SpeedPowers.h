#pragma once

namespace Corvel {

/// The speed powers and their templates, for the factory, the powers configuration and the asset catalogue.
namespace SpeedPowers {
void Register();
}

} // namespace Corvel

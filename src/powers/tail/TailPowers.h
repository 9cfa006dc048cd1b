#pragma once

namespace Corvel {

/// The tail powers and their templates, for the factory, the powers configuration and the asset catalogue.
namespace TailPowers {
void Register();
}

} // namespace Corvel

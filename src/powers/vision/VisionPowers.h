#pragma once

namespace Corvel {

/// The vision powers and their templates, for the factory, the powers configuration and the asset catalogue.
namespace VisionPowers {
void Register();
}

} // namespace Corvel

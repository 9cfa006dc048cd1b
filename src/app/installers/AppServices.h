#pragma once

namespace Corvel {

class ServiceHost;

/// Adds the components and configured objects of sound, music, haptics and the texts' parameters. The language
/// itself is chosen by the loading scene, before its first text.
void AddAppServices(ServiceHost& services);

} // namespace Corvel

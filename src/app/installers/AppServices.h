#pragma once

namespace Corvel {

class ServiceHost;

/// Adds the components and configured objects of sound, music, haptics and the language's parameters. The language
/// itself is chosen by the preloader, before the first text shows.
void AddAppServices(ServiceHost& services);

} // namespace Corvel

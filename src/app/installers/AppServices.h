#pragma once

namespace Corvel {

class ServiceHost;

/// Adds the components and configured objects of sound, music, haptics and language.
void AddAppServices(ServiceHost& services);

} // namespace Corvel

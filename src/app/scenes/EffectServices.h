#pragma once

namespace Corvel {

class ObjectPoolsManager;
class ServiceHost;

/// The visual effects that every kind of match shares, and the menus with them.
void AddEffectServices(ServiceHost& services);
void AddEffectPools(ObjectPoolsManager& pools);

} // namespace Corvel

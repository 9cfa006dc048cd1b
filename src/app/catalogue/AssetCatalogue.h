#pragma once

namespace Corvel {

/// What can be loaded by key. Each feature area lists its templates and assets in a small file of its own here.
class AssetCatalogue {
public:
    static void RegisterAll();

private:
    static void RegisterSkins();
    static void RegisterPowers();
    static void RegisterMechanics();
    static void RegisterShaders();
};

} // namespace Corvel

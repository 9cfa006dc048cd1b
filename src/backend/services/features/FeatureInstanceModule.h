#pragma once

namespace Corvel::Backend {

/// Adds the feature instances' adapters and services to the backend client, and removes them again.
class FeatureInstanceModule {
public:
    static void Initialize();
    static void Shutdown();
};

} // namespace Corvel::Backend

#pragma once

#include "sdk/core/services/PackageRegistry.h"

#include <limits>
#include <string>

namespace Corvel::Sdk {

/// The package that every other stands on: connectivity, trusted time, the keychain and the file storage.
class CorePackage final : public IPackage {
public:
    // In this order before the first scene; other packages register between the last two.
    static void BootstrapRuntime();
    static void RegisterPackage();
    static void InitializePackages();
    /// Runs by itself when the application quits.
    static void ShutdownPackages();

    std::string Name() const override { return "io.quorvin.tallix.core"; }
    int Priority() const override { return std::numeric_limits<int>::min(); }
    void Initialize() override;
    void Shutdown() override {}
};

} // namespace Corvel::Sdk

#pragma once

#include "sdk/core/services/PackageRegistry.h"
#include "sdk/core/services/QuorvinTallixServices.h"

#include <memory>
#include <string>

namespace Corvel::Backend {

/// Puts the game's own services on the backend client's channel, and into the SDK's locator.
class CorvelNakamaPackage final : public Sdk::IPackage {
public:
    static void RegisterPackage();

    /// Null when there is no such service.
    template <class T>
    static std::shared_ptr<T> TryGet() {
        return Sdk::QuorvinTallixServices::TryGet<T>();
    }

    std::string Name() const override { return "io.corvel.nakama"; }
    /// After the client's own package, which publishes the server.
    int Priority() const override { return 110; }
    void Initialize() override;
    void Shutdown() override;
};

} // namespace Corvel::Backend

#pragma once

#include "engine/object/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvel::Sdk {

/// A library that adds its services to the locator before the first scene.
class IPackage {
public:
    virtual ~IPackage() = default;

    virtual std::string Name() const = 0;
    /// Lower runs first.
    virtual int Priority() const = 0;
    virtual void Initialize() = 0;
    virtual void Shutdown() = 0;
};

/// Starts and stops the packages by priority, then name. The failure of one is logged and stops no other.
class PackageRegistry {
public:
    using PackageHandler = std::function<void(IPackage&)>;

    bool IsInitialized() const { return _isInitialized; }

    /// A second package of one type throws `std::invalid_argument`.
    void AddPackage(std::shared_ptr<IPackage> package);

    template <class T>
    T* TryGetPackage() const {
        return static_cast<T*>(Find(typeid(T)));
    }

    template <class T>
    T& GetOrAddPackage() {
        if (!TryGetPackage<T>()) {
            AddPackage(std::make_shared<T>());
        }
        return *TryGetPackage<T>();
    }

    void OnPackageInitialized(PackageHandler handler) { _packageInitialized.push_back(std::move(handler)); }
    void OnAllPackagesInitialized(Action handler) { _allPackagesInitialized.push_back(std::move(handler)); }

    void Initialize();
    void Shutdown();

private:
    IPackage* Find(const std::type_info& type) const;
    bool InitializePackage(IPackage& package) const;

    std::vector<std::shared_ptr<IPackage>> _packages;
    std::vector<PackageHandler> _packageInitialized;
    std::vector<Action> _allPackagesInitialized;
    bool _isInitialized = false;
};

} // namespace Corvel::Sdk

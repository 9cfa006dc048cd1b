#pragma once

#include "engine/object/Object.h"

#include <typeindex>

namespace Corvel {

/// Something that a service controller holds under its exact type. Whatever implements it is also an Object.
class IService {
public:
    /// Called once, in order of registration. A dependency may not have had its own call yet.
    virtual void OnServiceInitialize() = 0;

protected:
    ~IService() = default;
};

/// Lets go of what an object holds. A service's controller calls it when it drops the service.
class IDisposable {
public:
    virtual void Dispose() = 0;

protected:
    ~IDisposable() = default;
};

/// A service that answers the lookups of another type, its binding type.
class IServiceProvider : public IService {
public:
    virtual std::type_index BindingType() const = 0;
    /// What a provider that is not lazy hands out is initialised right after the provider.
    virtual bool IsLazy() const = 0;
    virtual Handle<IService> Get() = 0;

protected:
    ~IServiceProvider() = default;
};

/// An installer's chance to finish each service before it is registered.
class IServiceConstructor {
public:
    virtual void Construct(IService& service) = 0;

protected:
    ~IServiceConstructor() = default;
};

/// The base of providers that are configuration assets.
class AbstractServiceProvider : public Object, public IServiceProvider {
public:
    explicit AbstractServiceProvider(bool isLazy = true) : _isLazy(isLazy) {}

    bool IsLazy() const final { return _isLazy; }
    void OnServiceInitialize() final {}

private:
    bool _isLazy;
};

} // namespace Corvel

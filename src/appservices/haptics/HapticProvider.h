#pragma once

#include "appservices/haptics/AbstractHapticController.h"

namespace Corvel {

/// Answers each lookup of `AbstractHapticController` with the real controller or the silent one, as configured then.
class HapticProvider final : public Object, public IServiceProvider {
public:
    void OnServiceInitialize() override {}
    std::type_index BindingType() const override { return typeid(AbstractHapticController); }
    bool IsLazy() const override { return false; }
    Handle<IService> Get() override;

private:
    Handle<AbstractHapticController> _instance;
};

} // namespace Corvel

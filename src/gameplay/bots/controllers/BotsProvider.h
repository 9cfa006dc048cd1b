#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

class AbstractBotsController;

/// Answers every lookup of the bots controller with the one that applies at that moment.
class BotsProvider final : public Object, public IServiceProvider, public IDebuggable {
public:
    std::type_index BindingType() const override;
    bool IsLazy() const override { return false; }
    Handle<IService> Get() override;

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    bool IsDebugEnabled() const { return _isDebugEnabled; }
    void SetDebugEnabled(bool isEnabled);
    /// Changes over if another applies now.
    Handle<AbstractBotsController> UpdateInstance();

private:
    Handle<AbstractBotsController> Choose() const;

    Handle<AbstractBotsController> _instance;
    bool _isDebugEnabled = false;
};

} // namespace Corvel

#pragma once

#include "gameplay/arena/levelsize/AbstractLevelSizeController.h"

namespace Corvel {

/// Answers every lookup of the level size with the policy that applies at that moment.
class LevelSizeProvider final : public Object, public IServiceProvider, public IDebuggable {
public:
    std::type_index BindingType() const override { return typeid(AbstractLevelSizeController); }
    bool IsLazy() const override { return false; }
    Handle<IService> Get() override { return UpdateInstance(); }

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

private:
    Handle<AbstractLevelSizeController> ChoosePolicy() const;
    Handle<AbstractLevelSizeController> UpdateInstance();

    Handle<AbstractLevelSizeController> _instance;
    bool _isDebugEnabled = false;
};

} // namespace Corvel

#pragma once

#include "core/services/IService.h"
#include "core/time/ITimeController.h"
#include "engine/object/Event.h"

#include <string>
#include <vector>

namespace Corvel {

/// Answers lookups of `ITimeController`: with the debug clock while that is switched on, else with the server's.
class TimeProvider final : public AbstractServiceProvider {
public:
    /// A new clock has taken over.
    Event<> Changed;

    explicit TimeProvider(std::vector<std::string> providers) : _providers(std::move(providers)) {}

    static bool UseDebugDate();
    static void SetUseDebugDate(bool uses);

    std::type_index BindingType() const override { return typeid(ITimeController); }
    Handle<IService> Get() override;
    /// The clock handed out last.
    Handle<ITimeController> Instance() const { return _instance; }

private:
    void Replace(Ref<ITimeController> clock);

    std::vector<std::string> _providers;
    Ref<ITimeController> _instance;
};

} // namespace Corvel

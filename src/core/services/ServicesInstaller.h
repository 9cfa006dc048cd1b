#pragma once

#include "core/services/IService.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

/// Fills a service controller: first with the plain services that it lists, then with the objects assigned to it.
class ServicesInstaller : public Component {
public:
    using Factory = Ref<Object> (*)();

    /// In the order in which they start.
    virtual std::vector<Factory> GetServices() const { return {}; }

    /// Adds a component or a configuration asset of the scene.
    void Assign(Ref<Object> service) { _services.push_back(std::move(service)); }
    const std::vector<Ref<Object>>& GetServiceObjects() const { return _services; }

protected:
    template <class T>
    static Ref<Object> Create() {
        return MakeRef<T>();
    }

    void OnRelease() override { _services.clear(); }

private:
    std::vector<Ref<Object>> _services;
};

} // namespace Corvel

#pragma once

#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"

namespace Corvel {

/// A component of which one instance is wanted, found in the scenes on first use. Prefer a service.
template <class T>
class SingletonBehaviour : public Component {
public:
    /// Any further instances that the search finds are destroyed.
    static Handle<T> Instance() {
        if (_instance) {
            return _instance;
        }
        const std::vector<Handle<T>> found = Scenes::FindAll<T>();
        _instance = found.empty() ? nullptr : found.front();
        if (found.size() > 1) {
            Log::Warning("There is more than one manager of this type in this scene : " + Corvel::TypeName<T>());
            std::for_each(found.begin() + 1, found.end(), [](const Handle<T>& extra) { DestroyImmediate(extra); });
        }
        return _instance;
    }

    static void SetActive(bool active) { Instance()->Owner().SetActive(active); }
    static bool Exist() { return static_cast<bool>(_instance); }

protected:
    virtual void OnDestroySpecific() {}

private:
    void OnDestroy() final { OnDestroySpecific(); }

    static inline Handle<T> _instance;
};

} // namespace Corvel

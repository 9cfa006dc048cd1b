#pragma once

#include "core/services/IService.h"

#include <vector>

namespace Corvel {

class AbstractChildServiceController;

/// A registered type with its hash, which the standard hash works out anew from the type's name each time.
struct ServiceKey {
    explicit ServiceKey(std::type_index type) : Type(type), Hash(type.hash_code()) {}

    template <class T>
    static const ServiceKey& Of() {
        static const ServiceKey key(typeid(T));
        return key;
    }

    bool operator==(const ServiceKey& other) const { return Type == other.Type; }

    std::type_index Type;
    size_t Hash;
};

struct ServiceKeyHash {
    size_t operator()(const ServiceKey& key) const { return key.Hash; }
};

enum class ServiceLayers { Project = 0, Scene = 1 };

enum class ServiceControllerIds {
    ProjectPreloader = 0,
    ProjectMain = 1,
    SceneMain_Legacy = 2,
    SceneTeamBattle = 3,
    SceneSuperGoal = 4,
    SceneMain = 5,
    SceneUI = 6,
    SceneGameplay = 7,
    SceneWorld = 9,
    Bootstrap = 11,
    SceneMultiplayer = 12,
    SceneChapter = 13,
};

/// Finds services by their exact registered type, in the accepted controllers in their order.
class ServiceController {
public:
    /// Empty on a miss, which is logged unless the application is quitting.
    template <class T>
    static Handle<T> Get() {
        Handle<T> service = TryGet<T>();
        if (!service) {
            ReportMiss(typeid(T));
        }
        return service;
    }

    template <class T>
    static Handle<T> TryGet() {
        Object* service = Find(ServiceKey::Of<T>());
        return service ? &dynamic_cast<T&>(*service) : nullptr;
    }

    /// Every service that is a T, whatever type it was registered under.
    template <class T>
    static std::vector<Handle<T>> GetAll() {
        std::vector<Handle<T>> all;
        for (Object* service : FindAll([](Object* candidate) { return dynamic_cast<T*>(candidate) != nullptr; })) {
            all.emplace_back(dynamic_cast<T*>(service));
        }
        return all;
    }

    template <class T>
    static bool IsRegistered() {
        return Find(ServiceKey::Of<T>()) != nullptr;
    }

    static bool IsRegistered(ServiceControllerIds id);

    /// These go to the first accepted controller of the layer, and throw when there is none.
    static void Register(const Ref<IService>& service, ServiceLayers layer = ServiceLayers::Scene);
    static void Unregister(const Ref<IService>& service, ServiceLayers layer = ServiceLayers::Scene);

    /// Accepts the controller, unless one with its id is accepted already.
    static bool TryRegister(AbstractChildServiceController& controller);
    static void Unregister(AbstractChildServiceController& controller);
    static Handle<AbstractChildServiceController> GetServiceControllerByLayer(ServiceLayers layer);

    static bool IsApplicationQuitting();
    static void ResetStaticState();

private:
    static Object* Find(const ServiceKey& key);
    static std::vector<Object*> FindAll(bool (*isWanted)(Object*));
    static void ReportMiss(const std::type_info& type);
};

} // namespace Corvel

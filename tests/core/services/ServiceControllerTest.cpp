/*
 * Tests how service controllers start, find, replace and dispose services. Small recording types
 * append their names to a shared log, and the tests compare that log with the expected order. The
 * fixture's loader registers a scene whose host installs the given services and one component
 * service, then loads it. Destroying the returned scene, or a node in it, is how the tests end a
 * controller.
 */
#include "app/scenes/ServiceHost.h"
#include "core/async/AsyncBehaviour.h"
#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "core/services/ServicesRegistry.h"
#include "engine/scene/Scenes.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using testing::ElementsAre;

// Shared by the whole file because the controllers create the services themselves; the fixture's
// constructor empties it so no test sees another's entries.
std::vector<std::string> calls;

// Logs the runtime type's name on initialisation, and the same name after a "~" on disposal.
struct Recorded : AsyncService {
    void OnServiceInitialize() override { calls.push_back(TypeName()); }
    void OnDispose() override { calls.push_back("~" + TypeName()); }
};

struct First final : Recorded {
    Task<> WaitForEver() {
        // The condition never holds, so cancelling the lifetime token is what ends the wait.
        co_await WaitUntil([] { return false; }, LifetimeToken());
    }
};

struct Second final : Recorded {};

// Throws before anything is logged, but inherits the disposal entry: "~Failing" appears in the log
// without a "Failing" ahead of it.
struct Failing final : Recorded {
    void OnServiceInitialize() override { throw std::runtime_error("boom"); }
};

// Answers lookups for the base type with the registered Second, a type that an exact lookup for
// the base would not match.
struct Provider final : Object, IServiceProvider {
    std::type_index BindingType() const override { return typeid(Recorded); }
    bool IsLazy() const override { return false; }
    Handle<IService> Get() override { return ServiceController::Get<Second>(); }
    void OnServiceInitialize() override { calls.emplace_back("Provider"); }
};

struct Behaviour final : AsyncBehaviour, IService {
    void OnWake() override { calls.emplace_back("wake"); }
    void OnServiceInitialize() override { calls.emplace_back("Behaviour"); }
};

template <class... Services>
struct Installer final : ServicesInstaller {
    std::vector<Factory> GetServices() const override { return {Create<Services>...}; }
};

struct ServiceControllerTest : EngineTest {
    ServiceControllerTest() { calls.clear(); }

    template <class... Services>
    static Scene& Load(ServiceControllerIds id, ServiceLayers layer = ServiceLayers::Scene,
                       ServiceHost::Start start = ServiceHost::Start::OnWake) {
        // The lambda copies its captures, so it does not depend on this function's parameters when
        // the scene is built. The same scene name is registered anew on each call.
        Scenes::Register("Scene", [=](Node& root) {
            ServiceHost host(root, id, layer, start);
            host.Install<Installer<Services...>>();
            host.Add<Behaviour>();
        });
        return Scenes::Load("Scene");
    }
};

TEST_F(ServiceControllerTest, ServicesStartAndEndInOrderPastAFailureAndADuplicate) {
    Scene& scene = Load<First, Failing, Second, First>(ServiceControllerIds::SceneMain);
    EXPECT_TRUE(TakeError("boom"));
    EXPECT_TRUE(TakeError("Service First was already registered"));
    DestroyImmediate(scene);
    // The component wakes first but is initialised last. The failure does not stop Second, the
    // duplicate First adds no entry, and disposal follows the order of installation.
    EXPECT_THAT(calls, ElementsAre("wake", "First", "Second", "Behaviour", "~First", "~Failing", "~Second"));
}

TEST_F(ServiceControllerTest, LookupsMatchTheExactTypeOrAProvidersBinding) {
    Load<First>(ServiceControllerIds::SceneMain);
    // First derives from Recorded, yet a lookup for the base finds nothing, whereas GetAll below
    // does count it.
    EXPECT_FALSE(ServiceController::Get<Recorded>());
    EXPECT_TRUE(TakeError("Service of type Recorded not found."));
    EXPECT_EQ(ServiceController::GetAll<Recorded>().size(), 1u);

    calls.clear();
    Load<Second, Provider>(ServiceControllerIds::SceneGameplay, ServiceLayers::Scene, ServiceHost::Start::WithRegistry);
    // With this start mode, loading wakes the component but registers nothing; that waits for the
    // registry call that follows.
    EXPECT_FALSE(ServiceController::IsRegistered(ServiceControllerIds::SceneGameplay));
    ServicesRegistry::InitializeServices();
    // One Second is installed but logs twice: once for itself, and again right after the provider
    // that is not lazy and resolves to it.
    EXPECT_THAT(calls, ElementsAre("wake", "Second", "Provider", "Second", "Behaviour"));
    EXPECT_TRUE(ServiceController::Get<Recorded>() == ServiceController::Get<Second>());
}

TEST_F(ServiceControllerTest, ATakenIdIsRefusedUntilItsControllerIsGone) {
    Scene& scene = Load<First>(ServiceControllerIds::SceneMain);
    Load<Second>(ServiceControllerIds::SceneMain);
    RunFrames();
    // The second controller asked for an id in use, so its services never became available. The
    // same load succeeds once the first scene is destroyed.
    EXPECT_FALSE(ServiceController::IsRegistered<Second>());
    DestroyImmediate(scene);
    Load<Second>(ServiceControllerIds::SceneMain);
    EXPECT_TRUE(ServiceController::IsRegistered<Second>());
}

TEST_F(ServiceControllerTest, ACacheLetsGoOfADisposedServiceThatAWaitStillPins) {
    const CachedService<First> cached;
    Scene& scene = Load<First>(ServiceControllerIds::SceneMain);
    const uint64_t former = cached->InstanceId();
    // The suspended coroutine belongs to the first instance and outlives its scene, so the cache
    // cannot rely on that object being gone to notice that it is stale.
    const Task<> wait = cached->WaitForEver();
    DestroyImmediate(scene);
    Load<First>(ServiceControllerIds::SceneMain);
    EXPECT_NE(cached->InstanceId(), former);
    RunFrames();
    EXPECT_EQ(wait.Status(), TaskStatus::Cancelled);
}

TEST_F(ServiceControllerTest, ADestroyedServiceIsPassedOverForTheNextControllers) {
    Load<First>(ServiceControllerIds::SceneMain);
    const Handle<Behaviour> former = ServiceController::Get<Behaviour>();
    Load<Second>(ServiceControllerIds::SceneGameplay);
    // Removes the component alone; its controller stays registered, and the lookup has to move on
    // to the next one.
    DestroyImmediate(former->Owner());
    const Handle<Behaviour> found = ServiceController::Get<Behaviour>();
    ASSERT_TRUE(found);
    EXPECT_NE(found, former);
    EXPECT_EQ(ServiceController::GetAll<Behaviour>().size(), 1u);
}

TEST_F(ServiceControllerTest, AProjectControllerKeepsItsComponentsWhenItsSceneUnloads) {
    // The scene is destroyed as soon as it is loaded, yet the component lives on because its
    // controller is in the project layer.
    DestroyImmediate(Load<First>(ServiceControllerIds::ProjectMain, ServiceLayers::Project));
    EXPECT_FALSE(ServiceController::Get<Behaviour>()->IsDisposed());

    ServiceController::Register(MakeRef<Second>(), ServiceLayers::Project);
    // A service registered directly with a running controller is initialised within the call.
    EXPECT_EQ(calls.back(), "Second");
}

} // namespace
} // namespace Corvel

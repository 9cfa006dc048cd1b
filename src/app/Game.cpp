/*
 * Boots the game in a fixed order: it resets static state, routes the simulation's log, registers
 * assets and scenes, opens storage, starts the SDK and backend packages, and finally loads the
 * first scene. Later steps build on what earlier ones registered, so a new step has to go after
 * whatever it uses.
 */
#include "app/Game.h"

#include "app/catalogue/AssetCatalogue.h"
#include "app/scenes/GameScenes.h"
#include "backend/client/package/NakamaPackage.h"
#include "backend/identity/IdentityPackage.h"
#include "backend/services/CorvelNakamaPackage.h"
#include "core/camera/UiCameraController.h"
#include "core/services/ServiceController.h"
#include "core/services/ServicesRegistry.h"
#include "core/signals/EventBus.h"
#include "core/storage/PreferencesSaver.h"
#include "core/storage/VandorStorage.h"
#include "engine/object/Lifetimes.h"
#include "engine/render/RenderLayers.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"
#include "flow/GameReloader.h"
#include "gameplay/bots/early/EarlyProgressInterpolationSession.h"
#include "meta/home/signin/EmailCodeVerifier.h"
#include "meta/missions/FirstWeekEventBus.h"
#include "meta/offers/ServerUpdateResolver.h"
#include "online/lobby/pedestals/PartyPedestal.h"
#include "online/lobby/pedestals/Silhouettes.h"
#include "online/lockstep/core/Diagnostics.h"
#include "qa/testlab/FirebaseTestLabBridge.h"
#include "sdk/core/CorePackage.h"
#include "social/session/CorvelAccountConflictResolver.h"
#include "social/session/NakamaDeviceId.h"

namespace Corvel::Game {
namespace {

// Has to run before other steps register anything, since resetting the registry or the event buses
// later would drop what they had added.
void ResetStatics() {
    ServiceController::ResetStaticState();
    ServicesRegistry::ResetStaticState();
    EventBus::ResetAllEvents();
    FirstWeekEventBus::ResetAllEvents();
    EarlyProgressInterpolationSession::Register();
    GameReloader::ResetStaticState();
    PartyPedestal::ResetPendingCount();
    SilhouetteCamera::ResetRuntimeTextures();
    RenderLayers::SetName(UiCameraController::UiLayer, PartyPedestal::UiLayerName);
    RenderLayers::SetName(PartyPedestal::FrontRowLayer, PartyPedestal::DefaultPendingLayerName);
}

// The device id is seeded before the SDK boots, and InitializePackages comes last, so that it
// finds every package registered above it. A new package belongs before that call.
void StartPackages() {
    NakamaDeviceId::SeedBeforeSdkBoot();
    Sdk::CorePackage::BootstrapRuntime();
    Sdk::CorePackage::RegisterPackage();
    Backend::IdentityPackage::RegisterPackage();
    Backend::NakamaPackage::RegisterPackage();
    Backend::CorvelNakamaPackage::RegisterPackage();
    CorvelAccountConflictResolver::Register();
    EmailCodeVerifier::Register();
    ServerUpdateResolver::Register();
    Sdk::CorePackage::InitializePackages();
}

void RouteSimulationLog() {
    using Lockstep::SimulationLog::Severity;
    Lockstep::SimulationLog::SetSink([](Severity severity, std::string_view message) {
        // Indexed by the severity's value, so the order must match that of the enum: a severity of
        // 1 is written as Warning. A severity added to the enum needs an entry here, or the index
        // runs past the end.
        constexpr LogType Types[] = {LogType::Info, LogType::Warning, LogType::Error};
        Log::Write(Types[static_cast<int>(severity)], message);
    });
}

} // namespace

void Start() {
    // Named, so that it lasts until Start returns and spans all the steps below; an unnamed
    // temporary would end on this line.
    const Lifetimes::Scope scope;
    ResetStatics();
    RouteSimulationLog();
    AssetCatalogue::RegisterAll();
    GameScenes::RegisterAll();

    VandorStorage::Initialize();
    // A quit during loading comes before the deferred saver exists.
    Application::Quitting().Subscribe(&PreferencesSaver::ForceImmediateSave);

    StartPackages();
    FirebaseTestLabBridge::Initialize();
    // Asks for the scene by name, so it comes after the scenes are registered.
    Scenes::Load("Preloader");
}

} // namespace Corvel::Game

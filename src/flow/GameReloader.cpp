#include "flow/GameReloader.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "economy/CurrenciesController.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "flow/GameFlowController.h"
#include "gameplay/bots/early/EarlyProgressInterpolationSession.h"
#include "meta/offers/UpdateWall.h"
#include "powers/core/PowersConfiguration.h"
#include "utils/ScopeExit.h"

namespace Corvel {

namespace {

constexpr const char* TemporaryScene = "TemporaryScene";
/// What belongs to the process, and not to one run of the game: an update wall stays until the game is updated.
constexpr std::array<std::string_view, 4> KeptNodes{"QuorvinTallix", "Debugger", "OverlayCamera", UpdateWall::NodeName};

bool isRebindPending = false;
bool isReloading = false;

void DestroyPersistentNodes() {
    Handle<Node> featureManager;
    for (const Ref<Node>& node : Scenes::Persistent().Root().Children()) {
        if (node->Name() == "FeatureManager") {
            featureManager = node;
        } else if (std::ranges::find(KeptNodes, node->Name()) == KeptNodes.end()) {
            Destroy(node);
        }
    }
    // Last, since the others may still read their features as they go.
    Destroy(featureManager);
}

} // namespace

void GameReloader::ReloadGame() {
    if (std::exchange(isReloading, true)) {
        VandorLogger::LogWarning(
            fmt::format("ReloadGame ignored: a reload is already in progress, frame {}", Time::FrameCount()));
        return;
    }
    isRebindPending = true;
    ReloadGameAsync().Forget();
}

bool GameReloader::ConsumePendingVandorDebuggerRebind() {
    return std::exchange(isRebindPending, false);
}

void GameReloader::ResetStaticState() {
    isRebindPending = false;
    isReloading = false;
}

Task<> GameReloader::ReloadGameAsync() {
    const ScopeExit endReload([] { isReloading = false; });
    if (!Scenes::Find(TemporaryScene)) {
        Scenes::CreateEmpty(TemporaryScene);
    }
    const Ref<GameFSM> flow = ServiceController::Get<GameFlowController>()->GameFsm();
    co_await flow->ClearStateStack();
    // A boot that was still under way has queued the start of the game.
    flow->Dispose();

    DestroyPersistentNodes();
    co_await Wait::NextFrame();
    CurrenciesController::ClearCache();
    EventBus::ResetAllEvents();
    EarlyProgressInterpolationSession::Register();
    PowersConfiguration::ResetPowerConfigs();
    co_await Scenes::LoadAloneAsync("Preloader");
}

} // namespace Corvel

/*
 * Gathers requests to save preferences and turns them into at most one background save per late
 * update. When the application pauses or quits, the registered listeners run first and an
 * immediate save follows, so what they write is included. RegisterForUpdate has to run before any
 * of this happens, as it creates the component that receives the callbacks.
 */
#include "core/storage/PreferencesSaver.h"

#include "engine/data/Preferences.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"

#include <algorithm>
#include <limits>
#include <ranges>
#include <utility>

namespace Corvel {
namespace {

bool isDirty = false;
std::vector<Handle<IPreferencesPauseSaveListener>> beforePauseListeners;

void SaveEverything() {
    std::erase(beforePauseListeners, nullptr);
    // Goes from the latest registered to the earliest, over a copy, since a callback may register
    // or unregister listeners.
    for (const auto& listener : std::vector(beforePauseListeners.rbegin(), beforePauseListeners.rend())) {
        // An earlier callback may have destroyed this listener.
        if (listener) {
            Log::Guard([&] { listener->OnBeforeAppPausePrefsSave(); });
        }
    }
    PreferencesSaver::ForceImmediateSave();
}

class SaverComponent final : public Component {
    int UpdateOrder() const override { return std::numeric_limits<int>::max(); }

    void OnLateUpdate() override {
        // Ten Save() calls in one frame end in a single write here.
        if (std::exchange(isDirty, false)) {
            Preferences::SaveInBackground();
        }
    }

    void OnApplicationPause(bool paused) override {
        if (paused) {
            SaveEverything();
        }
    }

    void OnApplicationQuit() override { SaveEverything(); }
};

Handle<SaverComponent> saver;

} // namespace

void PreferencesSaver::Save() {
    isDirty = true;
}

void PreferencesSaver::ForceImmediateSave() {
    Preferences::Save();
    isDirty = false;
}

void PreferencesSaver::Register(const Handle<IPreferencesPauseSaveListener>& listener) {
    // An empty or already listed listener is ignored, so registering twice still gives one call.
    if (listener &&
        std::find(beforePauseListeners.begin(), beforePauseListeners.end(), listener) == beforePauseListeners.end()) {
        beforePauseListeners.push_back(listener);
    }
}

void PreferencesSaver::Unregister(const Handle<IPreferencesPauseSaveListener>& listener) {
    std::erase(beforePauseListeners, listener);
}

void PreferencesSaver::RegisterForUpdate() {
    if (!saver) {
        saver = Scenes::Persistent().Root().CreateChild("PreferencesSaver").Add<SaverComponent>();
    }
}

} // namespace Corvel

#pragma once

#include "app/installers/AppServices.h"
#include "app/scenes/ServiceHost.h"
#include "appservices/audio/AudioClipsProvider.h"
#include "appservices/audio/CoreGameplaySfxController.h"
#include "appservices/haptics/HapticProvider.h"
#include "appservices/localization/LanguageManager.h"
#include "core/lifecycle/AppLifecycleService.h"
#include "core/storage/VandorStorage.h"
#include "features/FeatureTest.h"
#include "meta/home/settings/SettingsController.h"

namespace Corvel {

/// The real sound, music, haptics, language and settings services, and nothing else of the game.
class AppServicesTest : public FeatureTest {
protected:
    AppServicesTest() { VandorStorage::Initialize(); }

    /// Calling it again is the next launch.
    void Launch() {
        DestroyImmediate(_services);
        _services = Scenes::Active().Root().CreateChild("Services", /*active=*/false);
        ServiceHost host(*_services, ServiceControllerIds::ProjectMain, ServiceLayers::Scene);
        host.Assign(MakeRef<AppLifecycleService>());
        host.Assign(MakeRef<AudioClipsProvider>());
        host.Assign(MakeRef<SettingsController>());
        host.Assign(MakeRef<HapticProvider>());
        host.Assign(MakeRef<CoreGameplaySfxController>());
        // The game's loading scene holds it.
        host.Add<LanguageManager>();
        AddAppServices(host);
        _services->SetActive(true);
    }

    template <class T>
    static T& The() {
        return *ServiceController::Get<T>();
    }

private:
    Handle<Node> _services;
};

} // namespace Corvel

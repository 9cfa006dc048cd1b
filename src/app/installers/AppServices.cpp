/*
 * Registers the assets of the audio clips, then fills the host it is given. Three services are
 * added by type alone, while the two haptic controllers are made here and assigned as finished
 * objects.
 */
#include "app/installers/AppServices.h"

#include "app/scenes/ServiceHost.h"
#include "appservices/audio/AudioManager.h"
#include "appservices/audio/MusicManager.h"
#include "appservices/haptics/DummyHapticController.h"
#include "appservices/haptics/NewHapticController.h"
#include "appservices/localization/LocalizationParametersController.h"

namespace Corvel {

void AddAppServices(ServiceHost& services) {
    AudioClipsProvider::RegisterAssets();
    services.Add<LocalizationParametersController>();
    services.Add<AudioManager>();
    services.Add<MusicManager>();
    // Both haptic controllers are handed over whatever the device, so nothing here chooses between
    // them.
    services.Assign(MakeRef<NewHapticController>());
    services.Assign(MakeRef<DummyHapticController>());
}

} // namespace Corvel

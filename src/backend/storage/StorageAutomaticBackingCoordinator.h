#pragma once

#include "engine/async/Task.h"
#include "engine/object/Object.h"

namespace Corvel::Backend {

class IStorageService;
struct CloudStorageSettings;

/// Flushes the dirty objects when the application is paused, loses the focus or quits.
class StorageAutomaticBackingCoordinator final : public Object {
public:
    StorageAutomaticBackingCoordinator(Ref<IStorageService> storageService, const CloudStorageSettings& settings)
        : _storageService(std::move(storageService)), _settings(settings) {}

    void Start();
    void Stop();

private:
    void OnPauseChanged(bool paused);
    void OnFocusChanged(bool hasFocus);
    Task<> FlushAsync();

    Ref<IStorageService> _storageService;
    const CloudStorageSettings& _settings;
};

} // namespace Corvel::Backend

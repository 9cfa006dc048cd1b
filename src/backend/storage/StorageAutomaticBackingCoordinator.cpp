#include "backend/storage/StorageAutomaticBackingCoordinator.h"

#include "backend/storage/CloudStorageLogger.h"
#include "backend/storage/CloudStorageSettings.h"
#include "backend/storage/IStorageService.h"
#include "engine/runtime/Application.h"

namespace Corvel::Backend {

void StorageAutomaticBackingCoordinator::Start() {
    Application::PauseChanged().Subscribe(this, &StorageAutomaticBackingCoordinator::OnPauseChanged);
    Application::FocusChanged().Subscribe(this, &StorageAutomaticBackingCoordinator::OnFocusChanged);
}

void StorageAutomaticBackingCoordinator::Stop() {
    Application::PauseChanged().UnsubscribeAll(this);
    Application::FocusChanged().UnsubscribeAll(this);
    // Quitting stops the packages before a subscriber that came after theirs would hear of it.
    if (Application::IsQuitting()) {
        FlushAsync().Forget();
    }
}

void StorageAutomaticBackingCoordinator::OnPauseChanged(bool paused) {
    if (paused) {
        FlushAsync().Forget();
    }
}

void StorageAutomaticBackingCoordinator::OnFocusChanged(bool hasFocus) {
    if (!hasFocus) {
        FlushAsync().Forget();
    }
}

Task<> StorageAutomaticBackingCoordinator::FlushAsync() {
    // A storage that has been shut down, at a logout or before the quit, can flush nothing until it synchronises
    // again: that is no failure.
    if (!_settings.EnableAutomaticBacking || !_settings.EnableObjectCache || _storageService->IsShutDown()) {
        co_return;
    }
    try {
        co_await _storageService->FlushDirtyNow();
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("Automatic backing FlushDirty failed (non-fatal).");
    }
}

} // namespace Corvel::Backend

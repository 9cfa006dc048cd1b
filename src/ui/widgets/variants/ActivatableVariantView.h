/*
 * Adds activation to a variant that may not be loaded yet. The wish is kept in a flag, and the
 * load reads it when it ends, so the latest call wins.
 */
#pragma once

#include "ui/widgets/variants/AssetVariantView.h"

namespace Corvel {

/// A variant view that passes its activation on to its variant, which it loads, or replaces when its cohort has
/// changed.
template <class T>
class ActivatableVariantView : public AssetVariantView<T> {
public:
    void Activate() override {
        _shouldBeActive = true;
        if (!this->IsLoadedCohortCurrent()) {
            ResetVariant();
        }
        if (this->IsReady()) {
            ActivateCurrent();
        } else if (!_activation.IsPending()) {
            // A pending activation is left to finish, since it reads the flag only at its end.
            _activation = EnsureAndActivate();
        }
    }

    void Deactivate() override {
        _shouldBeActive = false;
        if (const Handle<T> current = this->Current()) {
            current->Deactivate();
            current->Owner().SetActive(false);
        }
    }

    // Also reached on disposal through the base's OnDispose, so a variant is deactivated before it
    // is destroyed.
    void ResetVariant() override {
        if (const Handle<T> current = this->Current()) {
            current->Deactivate();
        }
        AssetVariantView<T>::ResetVariant();
    }

private:
    Task<> EnsureAndActivate() {
        const Handle<T> instance = co_await this->Ensure(this->LifetimeToken());
        // Activate, then Deactivate during the load, ends here with the flag false: the new
        // variant is hidden and not activated.
        if (instance && _shouldBeActive) {
            ActivateCurrent();
        } else if (instance) {
            instance->Owner().SetActive(false);
        }
    }

    void ActivateCurrent() const {
        this->CurrentRoot()->SetActive(true);
        this->Current()->Activate();
    }

    Task<> _activation;
    bool _shouldBeActive = false;
};

} // namespace Corvel

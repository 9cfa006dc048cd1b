/*
 * Ties a part of the view to a SkinLoader, so that the virtual OnSkinLoaded runs whenever the
 * loader it holds raises its event.
 */
#include "online/views/player/SkinProvider.h"

#include "online/views/player/SkinLoader.h"
#include "skins/view/SkinView.h"

namespace Corvel::Online {

void SkinProvider::SetSkinLoader(Handle<SkinLoader> loader) {
    // Leaves the old loader before taking the new one; OnDestroy passes null to do just this half.
    if (_skinLoader) {
        _skinLoader->OnSkinLoaded.Unsubscribe(this, &SkinProvider::HandleSkinLoaded);
    }
    _skinLoader = std::move(loader);
    if (_skinLoader) {
        _skinLoader->OnSkinLoaded.Subscribe(this, &SkinProvider::HandleSkinLoaded);
    }
}

Handle<SkinView> SkinProvider::GetSkinView() const {
    return _skinLoader ? _skinLoader->SkinView() : nullptr;
}

void SkinProvider::OnWake() {
    if (!_skinLoader) {
        SetSkinLoader(Owner().Get<SkinLoader>());
    }
}

void SkinProvider::OnDestroy() {
    SetSkinLoader(nullptr);
}

} // namespace Corvel::Online

#pragma once

#include "online/views/kit/EntityView.h"

namespace Corvel {
class SkinView;
class SkinViewConfig;
} // namespace Corvel

namespace Corvel::Online {

class SkinLoader;

/// A part of a player's view that needs the character once it is loaded.
class SkinProvider : public EntityViewComponent {
public:
    void SetSkinLoader(Handle<SkinLoader> loader);
    Handle<SkinView> GetSkinView() const;

protected:
    virtual void OnSkinLoaded(const SkinViewConfig& config) { (void)config; }

private:
    void OnWake() override;
    void OnDestroy() override;
    void HandleSkinLoaded(const SkinViewConfig& config) { OnSkinLoaded(config); }

    Handle<SkinLoader> _skinLoader;
};

} // namespace Corvel::Online

#pragma once

#include "core/assets/AssetLease.h"
#include "core/async/AsyncWatcher.h"
#include "engine/object/Event.h"
#include "online/views/kit/EntityView.h"

namespace Corvel {
class GameplayShadowView;
class SkinModel;
class SkinView;
class SkinViewConfig;
} // namespace Corvel

namespace Corvel::Online {

class PlayerViewCuller;

/// Loads the character that a player of the online match wears, and lets it go when the view is unbound.
class SkinLoader final : public EntityViewComponent {
public:
    /// A little behind the head, as in the offline match, so that the trail starts under the body.
    static constexpr Vector3 SkinPosition{0.f, -0.25f, 0.f};

    Event<const SkinViewConfig&> OnSkinLoaded;

    void Wire(Handle<Node> skinRoot, Handle<GameplayShadowView> shadow, Handle<PlayerViewCuller> culler);

    const Handle<SkinView>& SkinView() const { return _skinView; }
    /// The skin that it shows, which in a team battle may be the team's paint drop in place of the player's own.
    const Handle<SkinModel>& Worn() const { return _worn; }
    bool HasProjectedShadow() const { return _hasProjectedShadow; }

    void OnActivate(const Simulation::Frame& frame) override;
    void OnUpdateView() override;
    void OnDeactivate() override;

private:
    Task<> LoadPlayerSkin(Handle<SkinModel> skinModel, std::string outfitId, bool isLocal, bool castsShadow,
                          CancellationToken token);
    void ReleaseSkin();
    void CheckUnparentedSkin();

    AsyncWatcher _skinASyncWatcher;
    AssetLease<SkinViewConfig> _skinHandle;
    Handle<Node> _skinRoot;
    Handle<GameplayShadowView> _shadowView;
    Handle<PlayerViewCuller> _viewCuller;
    Handle<Corvel::SkinView> _skinView;
    Handle<SkinModel> _worn;
    bool _isSkinLoaded = false;
    bool _hasProjectedShadow = false;
};

} // namespace Corvel::Online

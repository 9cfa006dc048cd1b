/*
 * Assembles the node tree of an online player and links its components by hand. The culler is made
 * first because the skin loader and three effect controllers all take it, and the shadow is shared
 * by the loader, the view and the effects. Waking the tree is the last step.
 */
#include "online/views/player/PlayerView.h"

#include "engine/scene/Template.h"
#include "gameplay/vfx/paint/PaintParticlesManager.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"
#include "online/views/camera/CameraEntityViewComponent.h"
#include "online/views/effects/LockstepEnemyTrain.h"
#include "online/views/effects/PlayerCrownView.h"
#include "online/views/effects/PlayerEdgeSparksVfxController.h"
#include "online/views/effects/PlayerEffectsView.h"
#include "online/views/effects/PlayerSlingshotVfxController.h"
#include "online/views/effects/PlayerTrainView.h"
#include "online/views/effects/PlayerVfxController.h"
#include "online/views/effects/ZoneDeathDissolveView.h"
#include "online/views/player/PlayerViewCuller.h"
#include "online/views/player/SkinLoader.h"

namespace Corvel::Online {

namespace {

/// The camera's size at which the name tag has its own size.
constexpr float ReferenceOrthoSize = 20.f;

} // namespace

Ref<PlayerView> PlayerView::Build(Node& parent) {
    Draft root(parent, "OnlinePlayer");
    auto& entityView = root->Add<VandorEntityView>();
    auto& culler = root->Add<PlayerViewCuller>(Handle<VandorEntityView>(entityView));
    // Inactive from the start, so the character stays hidden until the view turns this node on.
    Node& visuals = root->CreateChild("Visuals", /*active=*/false);
    Node& skinRoot = visuals.CreateChild("Skin");
    // Built on the root rather than under Visuals, so switching Visuals off does not switch the
    // shadow off with it.
    const Handle<GameplayShadowView> shadow = GameplayShadowView::Build(root);

    auto& loader = root->Add<SkinLoader>();
    loader.Wire(skinRoot, shadow, culler);
    auto& view = root->Add<PlayerView>();
    view.Wire(visuals, shadow, loader, ReferenceOrthoSize);
    root->Add<CameraEntityViewComponent>();

    auto& vfx = root->CreateChild("Vfx").Add<PlayerVfxController>(Handle<PlayerViewCuller>(culler));
    auto& effects = root->Add<PlayerEffectsView>();
    effects.Wire(vfx, PaintParticlesManager::Build(root), nullptr, shadow);
    auto& sparks = root->Add<PlayerEdgeSparksVfxController>(Handle<PlayerViewCuller>(culler));
    auto& slingshot = root->Add<PlayerSlingshotVfxController>(Handle<PlayerViewCuller>(culler));
    view.SetEffects(vfx, sparks, slingshot);
    root->Add<PlayerCrownView>();
    root->Add<ZoneDeathDissolveView>();
    // The inner Add runs first, as its result is an argument, so the enemy train already exists
    // when the train view is constructed.
    root->Add<PlayerTrainView>(Handle<LockstepEnemyTrain>(root->Add<LockstepEnemyTrain>()));
    // Has to follow each Wire and SetEffects call, or components would wake with empty handles.
    return root.Wake(view);
}

} // namespace Corvel::Online

/*
 * Checks that what a pad's animations move stays inside the distance its animator is culled by.
 * Each kind of pad is built in turn in front of a camera and watched frame by frame, first idling
 * and then after its activation. The test also makes sure that the idle loop really moved
 * something, since a pad that stands still would pass without proving anything.
 */
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/arena/mechanics/boost/GroundSpeedBoostView.h"
#include "gameplay/arena/mechanics/ramp/JumpingRampView.h"
#include "gameplay/arena/mechanics/tunnel/TunnelView.h"
#include "support/EngineTest.h"

#include <functional>

namespace Corvel {

namespace {

class MechanicPadViewTest : public EngineTest {
protected:
    Node& _arena = Node::Create("Arena");
};

// A pad's animator is culled by a reach round its node: everything that its animations move must stay within it, or a
// pad at the edge of the screen would show unposed. Through the idle loop and the pump, in sight.
TEST_F(MechanicPadViewTest, WhatAPadAnimatesStaysWithinTheReachThatItsAnimatorIsCulledBy) {
    const std::function<MechanicPadView&(Node&)> builds[] = {
        [](Node& parent) -> MechanicPadView& { return *GroundSpeedBoostView::Build(parent); },
        [](Node& parent) -> MechanicPadView& { return *JumpingRampView::Build(parent); },
        [](Node& parent) -> MechanicPadView& { return *TunnelView::Build(parent); },
    };
    Node& eye = Node::Create("Eye");
    eye.Add<Camera>().SetOrthographic(true);
    eye.SetPosition({40.f, 10.f, -30.f});
    for (const auto& build : builds) {
        MechanicPadView& view = build(_arena);
        Node& pad = view.Owner();
        // The pad is placed before anything is measured, because the allowed box and the mesh
        // bounds are both in world space.
        pad.SetPosition({40.f, 10.f, 0.f});
        const Handle<Animator> animator = pad.Get<Animator>();
        ASSERT_TRUE(animator);
        const float reach = animator->CullingDistance();
        ASSERT_GT(reach, 0.f) << pad.Path();
        // A box reaching the full distance to each side of the pad's position.
        const Bounds allowed = Bounds::FromCenter(pad.Position(), Vector3(2.f * reach));
        bool moved = false;
        const auto watch = [&](int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                RunFrames();
                for (const Handle<MeshRenderer>& mesh : pad.GetAllInChildren<MeshRenderer>()) {
                    const Bounds shown = mesh->WorldBounds();
                    EXPECT_TRUE(allowed.Contains(shown.min) && allowed.Contains(shown.max)) << mesh->Owner().Path();
                }
            }
        };
        // The last mesh must be one that the idle loop moves, as only its position tells whether
        // the pad was posed.
        const Vector3 rest = pad.GetAllInChildren<MeshRenderer>().back()->Owner().Position();
        watch(60);
        // Compared before the activation, so that movement caused by the activation cannot count.
        moved = pad.GetAllInChildren<MeshRenderer>().back()->Owner().Position() != rest;
        view.PlayActivation(Colors::Red);
        watch(60);
        EXPECT_TRUE(moved) << pad.Path() << " was not posed, so the test saw nothing move";
        Destroy(pad);
        // Gives the destroyed pad a frame to go before the next one is put in the same place.
        RunFrames();
    }
}

} // namespace

} // namespace Corvel

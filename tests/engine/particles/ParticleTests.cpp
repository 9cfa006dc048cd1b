/*
 * Tests particle systems in the world and particle flights on a canvas: how many particles are
 * born and where, when a system rests, ends or is seen, whether its bounds hold what it draws, and
 * which arrival events a flight raises. The tests build an effect under a shared node, advance the
 * engine by seconds or frames, and then read counts, ids, positions or a short log of events. The
 * numbers expected follow from rates, durations and lifetimes, so those and the time run must be
 * changed together.
 */
#include "engine/particles/ParticleForceField.h"
#include "engine/particles/ParticleImage.h"
#include "engine/particles/ParticleQuad.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "support/CanvasFixture.h"
#include "support/EngineTest.h"

#include <memory>
#include <string>

namespace Corvel {
namespace {

class ParticleTest : public CanvasFixture<EngineTest> {
protected:
    // Builds under `world`, so moving that node carries the system along without touching the
    // system's own node.
    Handle<ParticleSystem> Add(ParticleEffect effect) {
        return ParticleSystem::Build(world, "Effect", std::move(effect));
    }

    /// Coins that fly to a counter, and note their arrivals in `arrivals`.
    Handle<ParticleImage> AddFlight(float count) {
        // With playOnEnable off nothing starts before Play, so the log is subscribed in time for
        // the first arrival. The coins leave within 0.2 s and live 0.5 s, so a flight is over
        // about 0.7 s after Play.
        const auto flight = ParticleImage::Build(_root, "Coins",
                                                 {.duration = 0.2f,
                                                  .playOnEnable = false,
                                                  .space = ParticleSpace::World,
                                                  .rateOverLifetime = count,
                                                  .lifetime = 0.5f,
                                                  .speed = 100.f});
        flight->SetAttractor(counter);
        // The log reads as a bracketed run: a flight of three gives "[...]", with the first coin
        // writing both its bracket and its dot, and the last a dot and then the closing bracket.
        flight->FirstParticleFinished.Subscribe([this] { arrivals += "["; });
        flight->AnyParticleFinished.Subscribe([this] { arrivals += "."; });
        flight->LastParticleFinished.Subscribe([this] { arrivals += "]"; });
        return flight;
    }

    Node& world = Node::Create("World");
    // Held by a handle because a test destroys it while coins are still flying to it.
    Handle<Node> counter = AddRect(_root, {400.f, 800.f, 50.f, 50.f}).Owner();
    std::string arrivals;
};

TEST_F(ParticleTest, EmitsWhatItsRatesAndBurstsCallFor) {
    // Each case is run for 1.5 s. An effect that names no duration is expected to emit for one
    // second: 30.5 a second gives 30, and a burst with cycles 0 repeats every 0.25 s until the
    // end, 4 times. The three bursts give 5 + 2 * 3 + 0 = 11, and the loop of 0.4 s starts at 0,
    // 0.4, 0.8 and 1.2, for 4 * 3 = 12.
    const std::pair<ParticleEffect, int> cases[] = {
        {{.rateOverTime = 30.5f}, 30},
        {{.duration = 0.37f, .rateOverLifetime = 50.f}, 50},
        {{.bursts = {{5.f}, {.count = 2.f, .time = 0.5f, .cycles = 3}, {.count = 9.f, .probability = 0.f}}}, 11},
        {{.bursts = {{.count = 1.f, .cycles = 0, .interval = 0.25f}}}, 4},
        {{.duration = 0.4f, .loop = true, .bursts = {{3.f}}}, 12},
        {{.delay = 2.f, .bursts = {{3.f}}}, 0},
        {{.maxParticles = 7, .bursts = {{20.f}}}, 7},
        {{.emitting = false, .rateOverTime = 10.f}, 0},
    };
    // Taken by value, since the table is const and the lifetime is changed below.
    for (auto [effect, expected] : cases) {
        // Outlives the run, so no particle dies and the live count equals the number emitted.
        effect.lifetime = 10.f;
        const auto system = Add(effect);
        RunSeconds(1.5f);
        EXPECT_EQ(system->ParticleCount(), expected);
    }
}

TEST_F(ParticleTest, LeavesAnEvenTrailInTheWorld) {
    const auto system = Add({.loop = true, .space = ParticleSpace::World, .rateOverDistance = 2.f});
    // A frame at the origin comes first, so that the jump below is measured from there.
    RunFrames();
    world.SetPosition({2.f, 0.f, 0.f});
    RunFrames();
    ASSERT_EQ(system->ParticleCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // The jump of 2 units in one go owes 2 * 2 = 4 particles, spread along the way at 0.5, 1,
        // 1.5 and 2 rather than heaped at its end.
        EXPECT_FLOAT_EQ(system->Particles()[i].position.x, 0.5f * static_cast<float>(i + 1));
    }
}

TEST_F(ParticleTest, CoversAMeshByAreaAndIsPulledByAField) {
    // Two triangles that share a corner, with areas of 1.5 and 0.5. Choosing by area puts 1.5 / 2
    // of 1000 particles, about 750, on the large one, while choosing by triangle would put 500
    // there.
    const Vector3 corners[] = {{0, 0, 0}, {3, 0, 0}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}};
    const std::uint32_t indices[] = {0, 1, 2, 0, 3, 4};
    const auto mesh = MakeRef<Mesh>();
    mesh->Set(corners, indices);
    const auto surface = MeshRenderer::Build(world, mesh);
    surface->Owner().SetPosition({10.f, 0.f, 0.f});

    Node& node = world.CreateChild("Paint");
    auto& field = node.Add<ParticleForceField>();
    auto& system = node.Add<ParticleSystem>(
        ParticleEffect{.maxParticles = 1000, .bursts = {{1000.f}}, .shape = ParticleShape::Surface(), .lifetime = 5.f});
    system.SetSurface(surface);
    RunFrames();
    // Tests against the large triangle where the surface stands, 10 units along x, though the
    // emitter stays at the origin. Its slanted edge is x / 3 + y = 1, and the extra 0.001 allows
    // for rounding.
    const auto isOnLarge = [](const Particle& p) {
        return p.position.y >= 0.f && p.position.x >= 10.f && (p.position.x - 10.f) / 3.f + p.position.y <= 1.001f;
    };
    EXPECT_NEAR(std::ranges::count_if(system.Particles(), isOnLarge), 750, 50);

    field.SetGravity(30.f);
    RunSeconds(0.5f);
    // The field sits at the origin and the particles start at x 9 or more with y within 1, so the
    // pull is nearly all along -x: 30 * 0.5 s gives about -15.
    EXPECT_LT(system.Particles()[0].velocity.x, -14.f);
}

TEST_F(ParticleTest, PausesStopsAndEndsWithItsChildren) {
    const auto parent = Add({.loop = true, .whenEnded = ParticleEnd::Destroy, .rateOverTime = 60.f, .lifetime = 0.2f});
    const auto child = ParticleSystem::Build(parent->Owner(), "Child", {.playOnEnable = false});
    parent->AddSubEmitter(child, 2);
    RunSeconds(0.1f);
    // Emits the sub-emitter's 2 particles for each one alive in the parent, which is why the child
    // is expected to hold twice the parent's count.
    parent->TriggerSubEmitter(0);
    const int live = parent->ParticleCount();
    EXPECT_EQ(child->ParticleCount(), 2 * live);

    parent->Pause();
    // Ten times the parent's particle lifetime, so an unchanged total shows that the pause froze
    // the ages of parent and child alike. The total is read right after Play, before another frame
    // can change it.
    RunSeconds(2.f);
    parent->Play();
    EXPECT_EQ(parent->ParticleCount() + child->ParticleCount(), 3 * live);

    parent->Stop();
    RunSeconds(0.5f);
    // After 0.5 s the parent's own particles, which live 0.2 s, are gone. The child's still count
    // as life, and so they hold off the destruction that whenEnded asks for.
    EXPECT_TRUE(!parent->IsPlaying() && parent->IsAlive());
    RunSeconds(0.6f);
    EXPECT_FALSE(parent);
}

TEST_F(ParticleTest, ALoopRestsOffscreenUnlessItsParticlesFlyIntoView) {
    Node::Create("Camera").Add<Camera>().Owner().SetPosition({20.f, 0.f, -10.f});
    _root.SetActive(false);
    const auto resting = Add({.loop = true, .rateOverTime = 60.f});
    // At 22 units a second these particles can reach the camera's place at x 20 within a second,
    // while their emitter stays as far out of sight as the resting one.
    const auto arriving = Add({.loop = true, .rateOverTime = 60.f, .velocity = {22.f, 0.f, 0.f}});
    RunSeconds(1.5f);
    // Ids grow with each birth, so the newest id tells whether a loop still emits. At 60 a second,
    // half a second awake would add about 30. Calling back() needs a particle, and the resting
    // loop keeps the ones it had.
    const auto restingId = resting->Particles().back().id;
    const auto arrivingId = arriving->Particles().back().id;
    RunSeconds(0.5f);
    EXPECT_EQ(resting->Particles().back().id, restingId);
    EXPECT_GT(arriving->Particles().back().id, arrivingId);
}

TEST_F(ParticleTest, ALoopThatRestedCountsOnlyTheWayItGoesOnceSeen) {
    Node& camera = Node::Create("Camera").Add<Camera>().Owner();
    camera.SetPosition({20.f, 0.f, -10.f});
    _root.SetActive(false);
    const auto system =
        Add({.duration = 100.f, .loop = true, .rateOverTime = 4.f, .rateOverDistance = 2.f, .lifetime = 1.f});
    RunSeconds(2.f);
    // Carried ten units while it rests, then seen where it stands: the way that it went unseen leaves no trail.
    world.SetPosition({-10.f, 0.f, 0.f});
    // This frame passes with the emitter already moved and the camera still away, so the move
    // happens while the loop is out of sight.
    RunFrames();
    camera.SetPosition({-10.f, 0.f, -10.f});
    const auto last = system->Particles().back().id;
    RunSeconds(0.1f);
    // A trail over the ten units would add 20 particles at 2 a unit. Time alone owes 4 * 0.1 =
    // 0.4, so at most one birth can fall due.
    EXPECT_LE(system->Particles().back().id - last, 1u);
}

// The box that a camera culls an effect by holds every corner that the effect draws, whatever changes its particles.
TEST_F(ParticleTest, ItsBoxHoldsEveryQuadItDraws) {
    Node& eye = Node::Create("Camera");
    eye.SetPosition({0.f, 0.f, -10.f});
    eye.Add<Camera>();
    const ParticleEffect moving{.lifetime = {0.5f, 2.f}, .speed = {1.f, 4.f}, .size = {0.2f, 1.5f}, .drag = 0.5f};
    // Each case alters a copy of `moving` in a lambda called on the spot, so that one setting that
    // widens or shifts the quads is tried apart from the others.
    const std::pair<const char*, ParticleEffect> cases[] = {
        {"plain", moving},
        {"growing",
         [&] {
             ParticleEffect effect = moving;
             effect.sizeOverLife = AnimationCurve::Linear(0.f, 0.5f, 1.f, 3.f);
             return effect;
         }()},
        {"stretched",
         [&] {
             ParticleEffect effect = moving;
             effect.facing = ParticleFacing::Velocity;
             effect.stretch = 0.6f;
             return effect;
         }()},
        {"tumbling",
         [&] {
             ParticleEffect effect = moving;
             effect.tumble = {90.f, 400.f};
             effect.sizeOverLife = OverLife::Shrink();
             return effect;
         }()},
        {"in the world",
         [&] {
             ParticleEffect effect = moving;
             effect.space = ParticleSpace::World;
             effect.facing = ParticleFacing::Velocity;
             effect.stretch = 0.3f;
             return effect;
         }()},
    };
    for (const bool attracted : {false, true}) {
        for (const auto& [name, base] : cases) {
            ParticleEffect effect = base;
            effect.rateOverTime = 40.f;
            const auto system = Add(effect);
            // Turned and scaled, so a box worked out in the node's own space without its transform
            // would not hold the quads.
            system->Owner().SetLocalRotation(AngleAxis(35.f, Axis::Up));
            system->Owner().SetLocalScale(1.5f);
            if (attracted) {
                Node& target = Node::Create("Target");
                target.SetPosition({3.f, -2.f, 1.f});
                system->SetAttractor(&target);
            }
            RunSeconds(0.8f);
            // Moved with particles already out: local ones go along, while those in world space
            // stay behind and new ones start elsewhere, so the box must reach over both.
            system->Owner().SetPosition({1.f, 2.f, 0.f});
            RunFrames(2);
            // Without particles the loop over the corners would pass having checked nothing.
            ASSERT_GT(system->ParticleCount(), 10) << name;
            const Bounds box = system->GetRenderer().WorldBounds();
            const Node* space = system->SpaceNode();
            // A null space node means that positions are already in the world, hence the identity
            // matrix. The quads face the camera, so they are built from its right and up axes.
            const ParticleQuads quads(*system, *system->GetSprite(), space ? space->WorldMatrix() : Matrix4(1.f),
                                      eye.Right(), eye.Up());
            for (const Particle& particle : system->Particles()) {
                for (const Vector3 corner : quads.Of(particle).corners) {
                    EXPECT_TRUE(glm::all(glm::lessThanEqual(box.min - 1e-4f, corner)) &&
                                glm::all(glm::lessThanEqual(corner, box.max + 1e-4f)))
                        << name << (attracted ? ", attracted" : "");
                }
            }
            Destroy(system->Owner());
        }
    }
}

// A loop resting out of sight keeps its box between frames, and anything that moves or changes its particles is seen.
TEST_F(ParticleTest, ARestingLoopsBoxFollowsWhateverChangesIt) {
    Node& eye = Node::Create("Camera");
    eye.SetPosition({20.f, 0.f, -10.f});
    eye.Add<Camera>();
    _root.SetActive(false);
    Node& target = Node::Create("Target");
    const auto system = Add({.loop = true, .rateOverTime = 30.f, .lifetime = 1.f, .speed = 1.f});
    system->SetAttractor(&target);
    RunSeconds(1.5f);
    // Rebuilds the quads from the current state and compares them with the box that the renderer
    // gives. It reads through GetSimulation(), and Particles() on the system itself is left to the
    // case that writes.
    const auto holdsEveryQuad = [&] {
        const Bounds box = system->GetRenderer().WorldBounds();
        const ParticleQuads quads(*system, *system->GetSprite(), system->Owner().WorldMatrix(), eye.Right(), eye.Up());
        for (const Particle& particle : system->GetSimulation().Particles()) {
            for (const Vector3 corner : quads.Of(particle).corners) {
                if (!glm::all(glm::lessThanEqual(box.min - 1e-4f, corner)) ||
                    !glm::all(glm::lessThanEqual(corner, box.max + 1e-4f))) {
                    return false;
                }
            }
        }
        return true;
    };
    // The changes pile up, since none is undone. Each must leave the effect out of the camera's
    // view, or the loop would wake and the box would no longer be tested at rest.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"its node moved", [&] { system->Owner().SetPosition({-3.f, 1.f, 0.f}); }},
        {"its attractor moved", [&] { target.SetPosition({0.f, 4.f, 0.f}); }},
        {"its particles moved",
         [&] {
             for (Particle& particle : system->Particles()) {
                 particle.position += Vector3{5.f, 0.f, 0.f};
             }
         }},
        {"its sizes grew", [&] { system->Effect().sizeOverLife = AnimationCurve::Constant(4.f); }},
        {"it stretched",
         [&] {
             system->Effect().facing = ParticleFacing::Velocity;
             system->Effect().stretch = 3.f;
         }},
    };
    for (const auto& [change, make] : changes) {
        // Asks for the box just before the change, so that a box kept from this call would be
        // caught out by the check after it.
        ASSERT_TRUE(holdsEveryQuad()) << "before: " << change;
        make();
        // Read after the change, because one case moves the particles by hand. Being equal two
        // frames later shows that the simulation stayed at rest.
        const Vector3 resting = system->GetSimulation().Particles().back().position;
        RunFrames(2);
        EXPECT_EQ(system->GetSimulation().Particles().back().position, resting) << change << " woke it";
        EXPECT_TRUE(holdsEveryQuad()) << change;
    }
}

TEST_F(ParticleTest, IsSeenOnlyWhileItHasParticles) {
    Node::Create("Camera").Add<Camera>().Owner().SetPosition({0.f, 0.f, -10.f});
    _root.SetActive(false);
    // The long lifetime keeps particles from dying during the steps, so only the named changes can
    // end visibility.
    const auto system = Add({.playOnEnable = false, .lifetime = 10.f});
    Renderer& renderer = system->GetRenderer();
    // The renderer outlives the test's body, and still raises its events as the scene goes.
    const auto seen = std::make_shared<std::string>();
    renderer.BecameVisible.Subscribe([seen] { *seen += '+'; });
    renderer.BecameInvisible.Subscribe([seen] { *seen += '-'; });
    // Logs any event raised by the change or its frame, then the state afterwards: 'v' for visible
    // and '.' for not.
    const auto step = [&](auto change) {
        change();
        RunFrames();
        *seen += renderer.IsVisible() ? 'v' : '.';
    };
    step([] {});
    step([&] { system->Emit(3); });
    step([&] { renderer.SetRenderingSuspended(true); });
    step([&] { system->Clear(); });
    // Lifting the suspension adds a plain '.', because the particles were cleared meanwhile and
    // there is nothing to show.
    step([&] { renderer.SetRenderingSuspended(false); });
    step([&] { system->Emit(1); });
    step([&] { system->Clear(); });
    step([&] { system->Emit(2); });
    step([&] { renderer.SetEnabled(false); });
    step([&] { renderer.SetEnabled(true); });
    // Step by step: "." "+v" "-." "." "." "+v" "-." "+v" "-." "+v". Each change of state raises
    // one event, and steps that leave the renderer unseen raise none.
    EXPECT_EQ(*seen, ".+v-...+v-.+v-.+v");
}

TEST_F(ParticleTest, ArrivalsComeWhetherOrNotTheFlightIsSeen) {
    const auto flight = AddFlight(3.f);
    flight->Play();
    // Just short of the 0.5 s lifetime, so no coin has finished yet and the first should be close
    // to the counter.
    RunSeconds(0.49f);
    const Vector3 nearly = _root.TransformPoint(flight->ShownPosition(flight->Particles()[0]));
    EXPECT_LT(Distance(nearly, counter->Position()), 100.f);
    // The target goes while the coins are in the air, and all three arrivals must still be
    // reported.
    Destroy(counter);
    RunSeconds(0.5f);
    EXPECT_EQ(std::exchange(arrivals, {}), "[...]");

    flight->SetAttractor(world);
    flight->Play();
    RunFrames();
    // Hides the canvas after one frame of the second flight. That flight and the third, started
    // while hidden, must report their arrivals all the same.
    _root.SetActive(false);
    RunSeconds(1.f);
    flight->Play();
    RunSeconds(1.f);
    // A flight without coins still raises the first and last events, giving "[]", so whoever waits
    // for the end of a flight hears it.
    flight->Effect().rateOverLifetime = 0.f;
    flight->Play();
    RunSeconds(1.f);
    EXPECT_EQ(arrivals, "[...][...][]");
}

TEST_F(ParticleTest, AFlightEndsSilentlyWhenClearedOrDestroyed) {
    const auto flight = AddFlight(3.f);
    flight->Play();
    RunSeconds(0.3f);
    // At 0.3 s the coins have all left and none has lived its 0.5 s, so an empty log shows that
    // clearing them does not count as arriving.
    flight->StopAndClear();
    RunSeconds(1.f);
    EXPECT_EQ(arrivals, "");

    // Destroys the flight from within its own event. The coin that set it off still writes its
    // dot, but the other two and the closing bracket never come, which leaves "[.".
    flight->FirstParticleFinished.Subscribe([flight] { DestroyImmediate(flight->Owner()); });
    flight->Play();
    RunSeconds(1.f);
    EXPECT_EQ(arrivals, "[.");
}

TEST_F(ParticleTest, ReportsASpriteThatDoesNotExist) {
    // No frame is run afterwards: building the system is enough to report the missing sprite by
    // its name.
    Add({.sprite = "particles/none"});
    EXPECT_TRUE(TakeError("particles/none"));
}

} // namespace
} // namespace Corvel

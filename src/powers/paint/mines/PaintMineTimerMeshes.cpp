#include "powers/paint/mines/PaintMineTimerMeshes.h"

#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Corvel {

namespace {

constexpr float Tube = 0.09f;
constexpr float FullTurn = 360.f;

struct TimerRings {
    TimerRings() {
        for (int step = 1; step <= PaintMineTimerMeshes::Steps; ++step) {
            const float degrees = FullTurn * static_cast<float>(step) / PaintMineTimerMeshes::Steps;
            MeshBuilder ring;
            // An arc is centred on -z: lay it flat, with its middle toward +y, so that it drains from both ends.
            ring.Segments(48).Torus(PaintMineTimerMeshes::Radius, Tube, degrees).Rotate({-90.f, 0.f, 0.f});
            ring.All().Scale({1.f, 1.f, 0.3f});
            Rings[static_cast<std::size_t>(step)] = ring.Build("MineTimer");
        }
    }

    std::array<Ref<Mesh>, PaintMineTimerMeshes::Steps + 1> Rings{};
};

} // namespace

const Ref<Mesh>& PaintMineTimerMeshes::For(float fraction) {
    const int step = static_cast<int>(std::ceil(std::clamp(fraction, 0.f, 1.f) * Steps));
    return Engine::UntilShutdown<TimerRings>().Rings[static_cast<std::size_t>(step)];
}

} // namespace Corvel

#include "engine/render/Mesh.h"
#include "skins/catalogue/SkinCatalogue.h"
#include "skins/generator/CharacterMeshes.h"

#include <benchmark/benchmark.h>

namespace Corvel {

namespace {

/// One character after another, at the level of detail that the argument names.
void GenerateCharacter(benchmark::State& state) {
    const std::vector<SkinLook> looks = SkinCatalogue::Shipped().Looks();
    std::size_t made = 0;
    double triangles = 0;
    for (auto _ : state) {
        const auto meshes = MakeRef<CharacterMeshes>(looks[made++ % looks.size()].Style);
        triangles += meshes->Get(static_cast<SkinLODType>(state.range()))->Indices().size() / 3.0;
    }
    state.counters["triangles"] = triangles / made;
}
BENCHMARK(GenerateCharacter)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace Corvel

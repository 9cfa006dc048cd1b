/*
 * Loads the shipped suites by deserialising a JSON config asset through the fields that the
 * settings types list.
 */
#include "qa/benchmarks/vfx/VfxPerformanceAnalyzerSettings.h"

#include "engine/data/JsonSerializer.h"

namespace Corvel {

std::vector<VfxPerformanceAnalyzerSettings> VfxPerformanceAnalyzerSettings::Shipped() {
    return JsonSerializer::LoadAsset<std::vector<VfxPerformanceAnalyzerSettings>>("config/vfx-performance.json");
}

} // namespace Corvel

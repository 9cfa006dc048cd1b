#include "core/time/TimeSettings.h"

#include "engine/data/JsonSerializer.h"

namespace Corvel {

TimeSettings TimeSettings::Load() {
    return JsonSerializer::LoadAsset<TimeSettings>("config/time.json");
}

} // namespace Corvel

#include "powers/paint/PaintPowerSettings.h"

#include "engine/data/Numbers.h"

namespace Corvel {

std::string PaintPowerSettings::UpgradableParameterValue() const {
    return Numbers::Format(PaintRadius, "0.#");
}

} // namespace Corvel

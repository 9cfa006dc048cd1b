#include "powers/paint/PaintPowerSettings.h"

#include "engine/data/Numbers.h"
#include "engine/math/Scalar.h"

namespace Corvel {

std::string PaintPowerSettings::UpgradableParameterValue() const {
    // Halves go to the even tenth before the pattern sees them: 5.25 shows as 5.2.
    return Numbers::Format(Math::Round(PaintRadius * 10.f) / 10.f, "0.#");
}

} // namespace Corvel

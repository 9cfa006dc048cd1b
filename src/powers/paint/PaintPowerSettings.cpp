#include "powers/paint/PaintPowerSettings.h"

namespace Corvel {

std::string PaintPowerSettings::UpgradableParameterValue() const {
    // Halves go to the even tenth before the pattern sees them: 5.25 shows as 5.2.
    return OneDecimal(PaintRadius);
}

} // namespace Corvel

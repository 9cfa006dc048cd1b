/*
 * Rounds a number to tenths before formatting it, so 2.34 becomes 2.3.
 */
#include "powers/core/PowerSettings.h"

#include "engine/data/Numbers.h"
#include "engine/math/Scalar.h"

namespace Corvel {

std::string PowerSettingsBase::OneDecimal(float value) {
    return Numbers::Format(Math::Round(value * 10.f) / 10.f, "0.#");
}

} // namespace Corvel

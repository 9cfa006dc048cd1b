#pragma once

#include "gameplay/bots/tuning/document/DifficultyTuningPayload.h"

#include <string_view>

namespace Corvel::DifficultyTuningConfigParser {

/// Any key may stand in any module, and the later module wins. A document that cannot be read is logged, and leaves
/// everything off.
DifficultyTuningPayload Parse(std::string_view json);

/// The shortest document for the payload: each key in its own module, sorted, and none that has its default.
std::string Export(const DifficultyTuningPayload& payload);

} // namespace Corvel::DifficultyTuningConfigParser

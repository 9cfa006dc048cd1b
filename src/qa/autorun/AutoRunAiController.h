#pragma once

#include "gameplay/bots/brains/AIController.h"

namespace Corvel {

/// The brain of automated play.
// TODO(qa): everything; as it stands it is the default brain
class AutoRunAiController final : public AIController {};

} // namespace Corvel

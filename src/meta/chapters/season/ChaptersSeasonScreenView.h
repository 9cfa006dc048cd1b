#pragma once

#include "ui/framework/UIScreenView.h"

namespace Corvel {

/// The season's road of levels on its map.
// TODO(meta/chapters/season): the screen itself
class ChaptersSeasonScreenView final : public UIScreenView {};

} // namespace Corvel

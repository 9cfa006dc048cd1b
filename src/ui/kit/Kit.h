#pragma once

// The whole widget kit, for layout files. See docs/ui-kit.md.
#include "ui/kit/Buttons.h"
#include "ui/kit/Containers.h"
#include "ui/kit/Controls.h"
#include "ui/kit/Lists.h"
#include "ui/kit/Meters.h"
#include "ui/kit/Popups.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Theme.h"

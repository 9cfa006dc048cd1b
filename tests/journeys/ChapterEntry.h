#pragma once

#include "core/services/ServiceController.h"
#include "drive/Driver.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ui/ChaptersIntroScreenView.h"
#include "ui/framework/UIController.h"

namespace Corvel {

/// As a new player at home does: the season's intro opens by itself, and its button enters the chapter mode. False
/// when the intro never came or the mode did not change.
inline bool EnterSeasonThroughItsIntro(Driver& game) {
    const bool introduced = game.WaitUntil(
        [] {
            return static_cast<bool>(
                ServiceController::Get<UIController>()->TryGetCurrentScreen<ChaptersIntroScreenView>());
        },
        5.f);
    if (!introduced) {
        return false;
    }
    game.Tap("Go");
    game.Wait(0.7f);
    return ChaptersController::CurrentMode() == ProgressionMode::Chapter;
}

} // namespace Corvel

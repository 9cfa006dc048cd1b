/*
 * Pauses and resumes the drawing of two chapter views, looking each one up again on every call, so
 * a view that is not registered is skipped. No state is kept here: Resume acts whether or not
 * Suspend ran before it.
 */
#include "meta/chapters/scene/ChaptersOpaqueUiSuspend.h"

#include "core/services/ServiceController.h"
#include "meta/chapters/scene/ChapterBackgroundController.h"
#include "meta/chapters/ui/ChaptersOverlayView.h"

namespace Corvel {

void ChaptersOpaqueUiSuspend::Suspend() {
    if (const auto background = ServiceController::TryGet<ChapterBackgroundController>()) {
        background->SuspendIfVisible();
    }
    if (const auto overlay = ServiceController::TryGet<ChaptersOverlayView>()) {
        overlay->SuspendRendering();
    }
}

void ChaptersOpaqueUiSuspend::Resume() {
    if (const auto background = ServiceController::TryGet<ChapterBackgroundController>()) {
        background->ResumeRendering();
    }
    if (const auto overlay = ServiceController::TryGet<ChaptersOverlayView>()) {
        overlay->ResumeRendering();
    }
}

} // namespace Corvel

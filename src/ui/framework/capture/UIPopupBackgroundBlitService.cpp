/*
 * Renders the game's cameras into a texture, with chosen things hidden, and hands the result to a
 * popup's background image. Capture checks the target, the screen size and the cameras before it
 * changes anything, so a refused capture leaves the old picture in place. TakePicture hides
 * screens that are still closing and nodes marked to be ignored, renders, and puts them back as it
 * returns. The closing screens are known from the controller's ScreenClosed event, which the
 * service subscribes to when it is initialized.
 */
#include "ui/framework/capture/UIPopupBackgroundBlitService.h"

#include "core/logging/VandorLogger.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/RawImage.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"
#include "ui/framework/UIController.h"
#include "ui/framework/capture/UIPopupBackgroundBlit.h"
#include "ui/framework/capture/UIPopupBackgroundBlitIgnore.h"

namespace Corvel {

namespace {

constexpr Rect FullUv{0.f, 0.f, 1.f, 1.f};
// Rounding to whole pixels shifts the aspect a little. A 1179x2556 screen gives a 472x1024
// picture, 0.4609 against 0.4613, which counts as equal and is shown uncropped.
constexpr float SameAspect = 0.001f;

/// Takes things out of the picture for as long as it exists.
class HiddenForCapture {
public:
    HiddenForCapture() = default;
    // A copy would restore the same nodes and screens a second time.
    HiddenForCapture(const HiddenForCapture&) = delete;

    ~HiddenForCapture() {
        for (const Ref<Node>& node : _nodes) {
            node->SetActive(true);
        }
        for (const Ref<UIScreenView>& screen : _screens) {
            screen->ResumeRendering();
        }
    }

    void Hide(Node& node) { _nodes.emplace_back(node)->SetActive(false); }

    void Hide(UIScreenView& screen, const Object& caller) { _screens.emplace_back(screen)->SuspendRendering(&caller); }

private:
    // Strong references, so that what was hidden still exists when the destructor restores it.
    std::vector<Ref<Node>> _nodes;
    std::vector<Ref<UIScreenView>> _screens;
};

void RenderCameras(const Ref<RenderTexture>& target) {
    CanvasSystem::Update();
    Rendering::Clear(target.Get(), Colors::Black);
    // Loops over a copy of the list, which stays valid if rendering adds or removes a camera.
    for (Camera* camera : std::vector(Camera::All())) {
        // One with a texture of its own feeds a later camera or an image, and must go on doing so.
        const Ref<RenderTexture> own = camera->TargetTexture();
        camera->SetTargetTexture(own ? own : target);
        camera->Render();
        // Puts back what was there before; for a camera without its own texture that is null,
        // which sends it to the screen again.
        camera->SetTargetTexture(own);
    }
}

} // namespace

void UIPopupBackgroundBlitService::OnServiceInitialize() {
    UIView::GetUIController()->ScreenClosed.Subscribe(this, &UIPopupBackgroundBlitService::OnScreenClosed);
}

void UIPopupBackgroundBlitService::OnScreenClosed(const Handle<UIScreenView>& screen) {
    // Drops screens that are destroyed or done closing, and an earlier entry for this same screen,
    // so that it is listed once and the list stays short.
    std::erase_if(_closingScreens, [&](const auto& each) { return !each || !each->IsClosing() || each == screen; });
    _closingScreens.push_back(screen);
}

bool UIPopupBackgroundBlitService::Capture(UIPopupBackgroundBlit& blit) {
    const Handle<RawImage>& target = blit.Target();
    if (!target) {
        VandorLogger::LogError(
            fmt::format("{} skipped capture: '{}' has no target image.", TypeName(), blit.Owner().Name()),
            LogCategory::UI);
        return false;
    }
    const auto size = TryGetCaptureSize({Screen::Width(), Screen::Height()}, blit.MaxDimension);
    if (!size) {
        VandorLogger::LogWarning(fmt::format("{} skipped capture: invalid screen size {}x{}.", TypeName(),
                                             Screen::Width(), Screen::Height()),
                                 LogCategory::UI);
        return false;
    }
    if (Camera::All().empty()) {
        VandorLogger::LogWarning(TypeName() + " found no game cameras to blit.", LogCategory::UI);
        return false;
    }
    const Ref<RenderTexture> picture = TakePicture(blit, *size);
    const Vector2 area = target->GetRect().Size();
    target->SetTexture(picture);
    // A target of one unit or less has most likely not been laid out yet, so the crop is worked
    // out for the whole screen instead.
    target->SetUvRect(GetCoverUvRect(picture->Size(), area.x > 1.f && area.y > 1.f ? area : Screen::Size()));
    blit.SetHasCapture(true);
    return true;
}

Ref<RenderTexture> UIPopupBackgroundBlitService::TakePicture(const UIPopupBackgroundBlit& blit, Vector2Int size) const {
    // As a presented frame does, before anything is hidden: what came into sight since the last one finishes what it
    // put off while out of sight.
    Rendering::UpdateVisibility();
    // Lives until the function returns, so things come back after the cameras have rendered, and
    // also if rendering throws.
    HiddenForCapture hidden;
    for (const Handle<UIScreenView>& screen : _closingScreens) {
        // A screen that is already suspended is left alone, because the destructor would resume it
        // and so undo a suspension made elsewhere.
        if (screen && screen->IsClosing() && !screen->IsRenderingSuspended()) {
            hidden.Hide(*screen, blit);
        }
    }
    if (blit.UseBlitIgnore) {
        for (const auto& marker : Scenes::FindAll<UIPopupBackgroundBlitIgnore>()) {
            hidden.Hide(marker->Owner());
        }
    }
    const auto scratch = MakeRef<RenderTexture>(size.x, size.y);
    RenderCameras(scratch);
    // The copy that is kept needs no depth buffer.
    const auto kept = MakeRef<RenderTexture>(size.x, size.y, /*depthBits=*/0);
    Rendering::Blit(*scratch, kept.Get());
    return kept;
}

std::optional<Vector2Int> UIPopupBackgroundBlitService::TryGetCaptureSize(Vector2Int screen, int maxDimension) {
    if (screen.x < 1 || screen.y < 1) {
        return std::nullopt;
    }
    const int limit = maxDimension < 1 ? UIPopupBackgroundBlit::DefaultMaxDimension : maxDimension;
    // The scale never exceeds 1, so small screens are not enlarged. With a limit of 1024,
    // 2048x1536 becomes 1024x768 and 800x600 stays as it is.
    const float scale = std::min(1.f, static_cast<float>(limit) / static_cast<float>(std::max(screen.x, screen.y)));
    // Keeps a very thin side from vanishing: 5000x1 is scaled by about 0.2, where the short side
    // would round to 0.
    const auto scaled = [scale](int side) { return std::max(1, Math::RoundToInt(static_cast<float>(side) * scale)); };
    return Vector2Int(scaled(screen.x), scaled(screen.y));
}

Rect UIPopupBackgroundBlitService::GetCoverUvRect(Vector2 textureSize, Vector2 targetSize) {
    if (textureSize.x <= 0.f || textureSize.y <= 0.f || targetSize.x <= 1.f || targetSize.y <= 1.f) {
        return FullUv;
    }
    const float picture = textureSize.x / textureSize.y;
    const float target = targetSize.x / targetSize.y;
    if (std::abs(picture - target) < SameAspect) {
        return FullUv;
    }
    // Crops the side on which the picture is relatively too long. A 1024x512 picture on a 300x300
    // target has aspects 2 and 1, so the size is (0.5, 1) and the result starts at x 0.25: the
    // middle half of the width at full height.
    const Vector2 size = picture > target ? Vector2(target / picture, 1.f) : Vector2(1.f, picture / target);
    return {(1.f - size.x) * 0.5f, (1.f - size.y) * 0.5f, size.x, size.y};
}

} // namespace Corvel

/*
 * Measures the frame rate in windows of about a second and folds each finished window into a
 * running average. The label is rewritten when a window closes or the average is reset, not on
 * every frame. One shared handle keeps the counter single: `OnWake` claims it, and `Destroy` or
 * `OnDestroy` empties it.
 */
#include "qa/overlays/VandorFPSCounter.h"

#include "engine/canvas/RectTransform.h"
#include "engine/data/Numbers.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"

namespace Corvel {
namespace {

Handle<VandorFPSCounter>& Current() {
    return Engine::UntilShutdown<Handle<VandorFPSCounter>>();
}

} // namespace

void VandorFPSCounter::Create() {
    if (Exists()) {
        return;
    }
    Node& node = Node::Create("FPSCounter");
    Scenes::KeepAcrossScenes(node);
    node.Add<VandorFPSCounter>();
}

bool VandorFPSCounter::Exists() {
    return static_cast<bool>(Current());
}

void VandorFPSCounter::Destroy() {
    if (const Handle<VandorFPSCounter> counter = std::exchange(Current(), nullptr)) {
        // The canvas is held by its own handle and is destroyed explicitly, before the counter's
        // node.
        if (counter->canvas) {
            Corvel::Destroy(counter->canvas);
        }
        Corvel::Destroy(counter->Owner());
    }
}

Handle<VandorFPSCounter> VandorFPSCounter::Instance() {
    return Current();
}

void VandorFPSCounter::OnWake() {
    if (Current() && Current().Get() != this) {
        Corvel::Destroy(Owner());
        return;
    }
    Current() = this;
    BuildOverlay();
    // Has to follow `BuildOverlay`, which sets the label that this call fills.
    UpdateDisplay();
}

void VandorFPSCounter::OnDestroy() {
    if (Current().Get() == this) {
        Current() = nullptr;
    }
}

void VandorFPSCounter::OnUpdate() {
    ++frameCount;
    // Unscaled time keeps slow motion or a paused game clock from distorting the rate.
    deltaTime += Time::UnscaledDelta();
    if (deltaTime < 1.f) {
        return;
    }
    // A window closes on the first frame that reaches one second, so the count is divided by the
    // real length: 61 frames in 1.02 s give about 59.8.
    currentFPS = static_cast<float>(frameCount) / deltaTime;
    // Each window weighs the same. With an average of 60 after three windows, a new one at 40
    // gives (40 + 60 × 3) / 4 = 55.
    averageFPS = (currentFPS + averageFPS * static_cast<float>(avgFrameCount)) / static_cast<float>(avgFrameCount + 1);
    ++avgFrameCount;
    frameCount = 0;
    deltaTime = 0.f;
    UpdateDisplay();
}

void VandorFPSCounter::ResetAverageFPS() {
    // The newest average goes first and the oldest drops out: {60, 58, 55} with an average of 50
    // becomes {50, 60, 58}.
    lastThreeAvgFPS = {averageFPS, lastThreeAvgFPS[0], lastThreeAvgFPS[1]};
    averageFPS = 0.f;
    // With the count at 0, the next window's rate becomes the whole average, so the count must be
    // cleared together with the average.
    avgFrameCount = 0;
    UpdateDisplay();
}

std::string VandorFPSCounter::DisplayText() const {
    std::string text;
    text.reserve(80);
    text += "Current FPS: " + Numbers::Format(currentFPS, "F1");
    text += "\nAvg FPS: " + Numbers::Format(averageFPS, "F1");
    text += "\nLast 3 Avg: " + Numbers::Format(lastThreeAvgFPS[0], "F1") + ", " +
            Numbers::Format(lastThreeAvgFPS[1], "F1") + ", " + Numbers::Format(lastThreeAvgFPS[2], "F1");
    return text;
}

void VandorFPSCounter::UpdateDisplay() {
    if (textDisplay) {
        textDisplay->SetText(DisplayText());
    }
}

} // namespace Corvel

#pragma once

#include "core/async/AsyncBehaviour.h"

#include <array>
#include <string>

namespace Corvel {

class Label;

/// A frame-rate readout that testers can drag about: the rate of the last second, the running average since the last
/// reset, and the averages of the last three runs. There is at most one, kept across scenes; the performance debugger
/// shows and hides it.
class VandorFPSCounter final : public AsyncBehaviour {
public:
    static constexpr float REF_WIDTH = 1080.f;
    static constexpr float REF_HEIGHT = 1920.f;

    static void Create();
    static bool Exists();
    static void Destroy();
    static Handle<VandorFPSCounter> Instance();

    /// Ends the current run, whose average becomes the newest of the last three.
    void ResetAverageFPS();

    float AverageFPS() const { return averageFPS; }
    std::string DisplayText() const;

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnUpdate() override;

    /// In VandorFPSCounter.layout.cpp.
    void BuildOverlay();
    void UpdateDisplay();

    int frameCount = 0;
    float deltaTime = 0.f;
    float currentFPS = 0.f;
    float averageFPS = 0.f;
    int avgFrameCount = 0;
    std::array<float, 3> lastThreeAvgFPS{};

    Handle<Node> canvas;
    Handle<Label> textDisplay;
};

} // namespace Corvel

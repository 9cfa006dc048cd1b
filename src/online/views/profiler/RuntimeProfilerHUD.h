#pragma once

#include "engine/canvas/Anchor.h"
#include "engine/input/Key.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "online/views/profiler/ProfilerMetrics.h"

#include <optional>

namespace Corvel {

class Image;
class Label;

/// Sizes are screen pixels.
struct ProfilerHudSettings {
    bool ShowOverlay = true;
    float FontSize = 14.f;
    Vector2 AnchorOffset{12.f};
    Corvel::Anchor Anchor = Corvel::Anchor::TopLeft;
    /// F1 is the debug menu's.
    Key ToggleOverlayKey = Key::F2;
    bool MakeSingleton = true;
    bool KeepAcrossScenes = true;
    int FpsSamples = 60;
    int AllocSamples = 120;
    int CustomMetricWindow = 120;
    bool AutoSizeWidth = true;
    float MaxAutoWidth = 420.f;
    float PanelWidth = 340.f;
    bool BlockPointer = true;
    Color PanelBackground{0.f, 0.f, 0.f, 0.55f};
    Color TextColor = Colors::White;
    /// Makes dark text on a dark panel white.
    bool AutoContrast = true;
};

/// A developer's overlay for any scene: the frame rate, the heap's growth, and the timings of named sections of code.
class RuntimeProfilerHUD final : public Component {
public:
    explicit RuntimeProfilerHUD(ProfilerHudSettings settings = {}) : _settings(settings) {}

    static Handle<RuntimeProfilerHUD> Instance();

    // Any thread may call these three, also before there is an overlay.
    static ProfilerMetric Scope(std::string name);
    static void RecordCustomMetric(std::string_view name, double milliseconds);
    static void ClearCustomMetrics();

    /// A change shows from the next frame on.
    ProfilerHudSettings& Settings() { return _settings; }

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void BuildPanel();
    void SampleFrameRate();
    void SampleAllocations();
    std::string Report(const std::vector<CustomMetricAggregate>& metrics) const;
    void ShowPanel(bool isShown);
    void ShowReport(std::string_view text, bool hasMetrics);

    ProfilerHudSettings _settings;
    Handle<Image> _panel;
    Handle<Label> _report;
    Handle<Node> _clearButton;

    SampleWindow _frameSeconds;
    std::optional<float> _minFps;
    float _maxFps = 0.f;
    SampleWindow _allocations;
    double _allocatedSinceEnabled = 0.0;
    double _heapInUse = 0.0;
};

} // namespace Corvel

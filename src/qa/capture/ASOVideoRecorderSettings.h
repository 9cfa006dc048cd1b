#pragma once

#include "engine/data/Fields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvel {

/// Which parts of the interface stay visible in a store video.
enum class ActiveUIElements : std::int32_t {
    None = 0,
    GameplayProgress = 1,
    GameplayLeaderboard = 2,
    GameplayMap = 4,
    GameplayPowerHUD = 8,
    GameplayPlayerName = 16,
    GameplayCurrency = 32,
    GameplayKillCount = 64,
    GameplayMilestones = 128,
    GameplayFlyingText = 256,
    LevelEndTotalProgress = 512,
    LevelEndRewards = 1024,
    CurrencyHeader = 2048,
    All = -1,
};

/// The settings of the recording step that makes the store's videos, outside the game, which reads them from
/// assets/config/store-video-recorder.json. The game itself does nothing with them.
struct ASOVideoRecorderSettings {
    struct Output {
        std::string label = "UI";
        /// The name of the render target that the recorder reads.
        std::string renderTexture;

        CORVEL_FIELDS(label, renderTexture)
    };

    struct CropOutput {
        std::string label = "16x9";
        int width = 1920;
        int height = 1080;
        /// Only sources whose name holds this; empty for all.
        std::string sourceNameContains;

        CORVEL_FIELDS(label, width, height, sourceNameContains)
    };

    ActiveUIElements activeUIElements = ActiveUIElements::All;
    float cameraSize = 20.f;
    std::vector<Output> outputs;
    std::string recordingsFolder = "Recordings";
    std::string ffmpegExecutablePath;
    /// The encoder's constant rate factor.
    int ffmpegCRF = 18;
    std::string ffmpegPreset = "veryfast";
    bool includeAudio = true;
    std::vector<CropOutput> cropOutputs;

    CORVEL_FIELDS(activeUIElements, cameraSize, outputs, recordingsFolder, ffmpegExecutablePath, ffmpegCRF,
                  ffmpegPreset, includeAudio, cropOutputs)
};

} // namespace Corvel

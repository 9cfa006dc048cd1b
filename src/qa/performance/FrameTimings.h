#pragma once

#include <cstdint>

namespace Corvel {

/// One frame's timings as the engine reports them, in milliseconds. The game draws on its main thread and does not
/// time the graphics card, so the render thread and the GPU read 0, and so do the stamps that no clock gives.
struct FrameTimingRecord {
    double CpuFrameTime = 0.0;
    double CpuMainThreadFrameTime = 0.0;
    double CpuMainThreadPresentWaitTime = 0.0;
    double CpuRenderThreadFrameTime = 0.0;
    double GpuFrameTime = 0.0;
    std::uint64_t FrameStartTimestamp = 0;
    std::uint64_t FirstSubmitTimestamp = 0;
    std::uint64_t CpuTimePresentCalled = 0;
    std::uint64_t CpuTimeFrameComplete = 0;
    float HeightScale = 1.f;
    float WidthScale = 1.f;
    std::uint32_t SyncInterval = 0;
};

/// Reads the engine's timing of the last whole frame.
class FrameTimings {
public:
    /// Takes the latest frame into the buffer; answers how many new frames there were, 0 or 1. Without a new frame
    /// the buffer keeps what it held.
    static int GetLatestTimings(FrameTimingRecord& record);
};

} // namespace Corvel

/*
 * Gives each message category a fixed number, with gaps between groups. The names are listed again
 * for Enum::Name in VandorLoggerSettings.cpp, so a category added here belongs in that list as
 * well.
 */
#pragma once

namespace Corvel {

/// The area of the game that a message comes from.
enum class LogCategory {
    General = 0,
    Analytics = 1,
    Assets = 2,
    Ads = 3,
    Player = 4,
    Zone = 5,
    Missions = 6,
    Events = 7,
    IAP = 8,
    Debugger = 9,
    Features = 10,
    Powers = 11,
    AutoRun = 12,
    Audio = 13,
    Async = 20,
    UI = 30,
    Pools = 100,
    Buffers = 101,
    Particles = 102,
    Performance = 103,
    GapAnalyzerBuffers = 104,
    Tutorial = 200,
    Bots = 300,
    Multiplayer = 400,
    Nakama = 401,
    DataSaving = 402,
    Gameplay = 500,
    Playground = 501,
    World = 510,
    DifficultyTuning = 600,
    CustomShapes = 601,
    CollisionSystem = 602,
};

} // namespace Corvel

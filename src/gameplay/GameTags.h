#pragma once

/// The tags by which the colliders of a match are told apart.
namespace Corvel::GameTags {

constexpr const char* Zone = "Zone";
/// A player's head.
constexpr const char* Player = "Player";
constexpr const char* TrailCollider = "TrailCollider";
constexpr const char* DeathCollider = "DeathCollider";
constexpr const char* Pump = "Pump";
constexpr const char* Playground = "Playground";

} // namespace Corvel::GameTags

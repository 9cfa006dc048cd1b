#pragma once

namespace Corvel::StencilFlags {

inline constexpr int ZoneTag = 0x20;

/// The stencil reference of an owner's zone, which tells it from everything else that the same owner draws.
constexpr int TagAsZone(int actorRef) {
    return actorRef | ZoneTag;
}

} // namespace Corvel::StencilFlags

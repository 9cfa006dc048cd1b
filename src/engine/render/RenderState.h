#pragma once

#include "engine/render/PropertyBlock.h"

namespace Corvel {

/// Materials are drawn by rising queue. Above `LastOpaque` they are sorted from far to near.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int LastOpaque = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
} // namespace RenderQueue

enum class CompareFunction { Disabled, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class StencilOperation { Keep, Zero, Replace, Increment, Decrement, Invert, IncrementWrap, DecrementWrap };
enum class CullMode { Off, Front, Back };
enum class BlendMode { Opaque, Alpha, Premultiplied, Additive, Multiply };

/// The properties that the renderer itself reads. Draw state is set like any other value, on a material or a block.
namespace ShaderProperty {
inline constexpr PropertyId MainColor = "_Color";
inline constexpr PropertyId MainTexture = "_MainTex";
/// Tiling in x and y, offset in z and w.
inline constexpr PropertyId MainTextureTiling = "_MainTex_ST";

inline constexpr PropertyId Blend = "_Blend";                       ///< A BlendMode; Opaque unless set.
inline constexpr PropertyId Cull = "_Cull";                         ///< A CullMode; Off. Front faces wind clockwise.
inline constexpr PropertyId ColorMask = "_ColorMask";               ///< Red 8, green 4, blue 2, alpha 1; 15.
inline constexpr PropertyId ZWrite = "_ZWrite";                     ///< 0 or 1; 1.
inline constexpr PropertyId ZTest = "_ZTest";                       ///< A CompareFunction; LessEqual.
inline constexpr PropertyId StencilRef = "_StencilRef";             ///< 0 to 255; 0.
inline constexpr PropertyId StencilComp = "_StencilComp";           ///< A CompareFunction; Always.
inline constexpr PropertyId StencilPass = "_StencilPass";           ///< A StencilOperation; Keep.
inline constexpr PropertyId StencilFail = "_StencilFail";           ///< A StencilOperation; Keep.
inline constexpr PropertyId StencilZFail = "_StencilZFail";         ///< A StencilOperation; Keep.
inline constexpr PropertyId StencilReadMask = "_StencilReadMask";   ///< 255.
inline constexpr PropertyId StencilWriteMask = "_StencilWriteMask"; ///< 255.
} // namespace ShaderProperty

} // namespace Corvel

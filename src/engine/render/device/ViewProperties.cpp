/*
 * Fills a block with the uniforms of a view. The eye and the fallback light come from the inverse
 * of the view matrix, which must therefore be invertible; the target's size is set on its own,
 * apart from the camera.
 */
#include "engine/render/device/ViewProperties.h"

#include "engine/render/Light.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"

namespace Corvel {
namespace {

constexpr PropertyId View = "uView";
constexpr PropertyId ViewProjection = "uViewProjection";
constexpr PropertyId Eye = "uEye";
constexpr PropertyId LightDirection = "uLightDirection";
constexpr PropertyId LightColor = "uLightColor";
constexpr PropertyId Seconds = "uTime";
constexpr PropertyId TargetSize = "uTargetSize";

/// Where there is no light, one shines over the viewer's left shoulder.
const Vector4 TowardDefaultLight(-0.42f, 0.66f, -0.62f, 0.f);

} // namespace

void SetViewProperties(PropertyBlock& block, const Matrix4& view, const Matrix4& projection, std::uint32_t layers) {
    const Matrix4 eyeToWorld = glm::inverse(view);
    // A perspective projection carries depth into w through this element; an orthographic one has
    // 0 there.
    const bool orthographic = projection[2].w == 0.f;
    // With a w of 0 the direction is turned but not moved, so the default light follows the
    // camera's rotation.
    const KeyLight light = Light::Blend(layers).value_or(KeyLight{Vector3(eyeToWorld * TowardDefaultLight)});
    block.SetMatrix(View, view);
    block.SetMatrix(ViewProjection, projection * view);
    // w tells the two apart: 0 for the direction toward the viewer, which all points share, 1 for
    // a position.
    block.SetVector(Eye, orthographic ? -eyeToWorld[2] : eyeToWorld[3]);
    block.SetVector(LightDirection, Vector4(light.toward, 0.f));
    block.SetVector(LightColor, Vector4(light.color, 1.f));
    block.SetVector(Seconds, Vector4(Time::Now(), Time::UnscaledNow(), 0.f, 0.f));
}

void SetViewTarget(PropertyBlock& block, const Texture* target) {
    block.SetVector(TargetSize, Vector4(target != nullptr ? target->Size() : Screen::Size(), 0.f, 0.f));
}

} // namespace Corvel

/*
 * Keeps the enabled lights in one list and blends those that match a layer mask, weighting
 * direction and colour by intensity.
 */
#include "engine/render/Light.h"

#include "engine/scene/Node.h"

#include <vector>

namespace Corvel {
namespace {

std::vector<Light*> shining;

} // namespace

std::optional<KeyLight> Light::Blend(std::uint32_t layers) {
    KeyLight sum{Vector3(0.f), Vector3(0.f)};
    for (const Light* light : shining) {
        if ((light->_cullingMask & layers) != 0) {
            sum.toward -= light->Owner().Forward() * light->_intensity;
            sum.color += Vector3(light->_color.ToVector4()) * light->_intensity;
        }
    }
    // A zero sum has no direction, and normalizing it would divide by zero.
    if (sum.toward == Vector3(0.f)) {
        return std::nullopt;
    }
    sum.toward = glm::normalize(sum.toward);
    return sum;
}

void Light::OnEnable() {
    shining.push_back(this);
}

void Light::OnDisable() {
    std::erase(shining, this);
}

} // namespace Corvel

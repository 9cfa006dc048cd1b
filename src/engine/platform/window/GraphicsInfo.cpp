#include "engine/platform/window/GraphicsInfo.h"

#include <GLES3/gl3.h>

#include <sstream>

namespace Corvel {

namespace {

struct Names {
    std::string Api;
    std::string Device;
};

Names& Captured() {
    static Names names;
    return names;
}

std::string Read(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? std::string(text) : std::string();
}

// "OpenGL ES 3.2 Mesa 22.3.6" names the interface in its first three words; the rest is the driver's version.
std::string InterfaceOf(const std::string& version) {
    std::istringstream words(version);
    std::string api;
    std::string word;
    for (int count = 0; count < 3 && words >> word; ++count) {
        api += (count > 0 ? " " : "") + word;
    }
    return api;
}

} // namespace

const std::string& GraphicsInfo::ApiName() {
    return Captured().Api;
}

const std::string& GraphicsInfo::DeviceName() {
    return Captured().Device;
}

void GraphicsInfo::Capture() {
    Captured() = {.Api = InterfaceOf(Read(GL_VERSION)), .Device = Read(GL_RENDERER)};
}

} // namespace Corvel

/*
 * Ties a small file in the cache directory to one executable and one graphics driver. `Current`
 * builds the identity text, `Set` writes it to the file, and `IsSet` compares the file with it, so
 * a change in any part of the text unsets the mark. `Current` needs a current GL context, as it
 * asks the driver for its names.
 */
#include "engine/platform/window/ShaderCacheMark.h"

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

namespace Corvel {
namespace {

std::string Read(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? std::string(text) : std::string();
}

// A build is told apart by its executable's time, since a new build may change any shader.
std::string BuildIdentity() {
    // With an error code these calls do not throw; an unreadable link leaves the default time in
    // the identity.
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto written = error ? std::filesystem::file_time_type() : std::filesystem::last_write_time(program, error);
    return fmt::format("{} {}", program.string(), written.time_since_epoch().count());
}

} // namespace

ShaderCacheMark ShaderCacheMark::Current() {
    return ShaderCacheMark(Paths::CacheDirectory() / "shaders-compiled",
                           fmt::format("{}\n{}\n{}\n", BuildIdentity(), Read(GL_RENDERER), Read(GL_VERSION)));
}

ShaderCacheMark::ShaderCacheMark(std::filesystem::path file, std::string identity)
    : _file(std::move(file)), _identity(std::move(identity)) {}

bool ShaderCacheMark::IsSet() const {
    try {
        return Files::ReadIfExists(_file) == _identity;
    } catch (const FileError&) {
        // A file that cannot be read counts as no mark.
        return false;
    }
}

void ShaderCacheMark::Set() const {
    try {
        Files::Replace(_file, _identity);
    } catch (const FileError&) {
    }
}

} // namespace Corvel

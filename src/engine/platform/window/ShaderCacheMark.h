#pragma once

#include <filesystem>
#include <string>

namespace Corvel {

/// Remembers for which build of the game and which graphics driver the driver's shader cache was last filled. A first
/// start, or the first after the game or the driver changed, finds its shaders in no cache and compiles them all.
class ShaderCacheMark {
public:
    /// Of this executable and the driver of the current context.
    static ShaderCacheMark Current();
    ShaderCacheMark(std::filesystem::path file, std::string identity);

    /// Whether the cache was filled for this identity.
    bool IsSet() const;
    /// From now on it counts as filled. Failures are let go: the next start only compiles in the background again.
    void Set() const;

private:
    std::filesystem::path _file;
    std::string _identity;
};

} // namespace Corvel

#pragma once

#include <string>
#include <utility>

namespace Corvel {

/// Part of an error about a file that the game was installed with: it is missing or damaged, and only reinstalling the
/// game mends it. Mixed into the error of the kind that the reader throws, so that its catches still hold.
class DamagedInstall {
public:
    explicit DamagedInstall(std::string file) : _file(std::move(file)) {}
    DamagedInstall(const DamagedInstall&) = default;
    DamagedInstall& operator=(const DamagedInstall&) = default;
    virtual ~DamagedInstall() = default;

    /// As the installation names it, such as "assets/config/fonts.json".
    const std::string& File() const noexcept { return _file; }

private:
    std::string _file;
};

} // namespace Corvel

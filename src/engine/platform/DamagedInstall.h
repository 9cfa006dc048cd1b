#pragma once

#include <string>
#include <utility>

namespace Corvel {

/// Part of an error about a file that the game was installed with: it is missing or damaged, and only reinstalling the
/// game mends it. Mixed into the error of the kind that the reader throws, so that its catches still hold. What the
/// game takes from one of the system's packages, such as a font, names that package, which installing mends.
class DamagedInstall {
public:
    explicit DamagedInstall(std::string file, std::string package = {})
        : _file(std::move(file)), _package(std::move(package)) {}
    DamagedInstall(const DamagedInstall&) = default;
    DamagedInstall& operator=(const DamagedInstall&) = default;
    virtual ~DamagedInstall() = default;

    /// As the installation names it, such as "assets/config/fonts.json".
    const std::string& File() const noexcept { return _file; }
    /// The system's package that holds it, or empty for a file of the game's own.
    const std::string& Package() const noexcept { return _package; }

private:
    std::string _file;
    std::string _package;
};

} // namespace Corvel

#pragma once

#include "backend/identity/sticky/StickyIdService.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Corvel::Backend {

/// Keeps the device's id in a file that only its owner can read. A file that is there but cannot be read makes the
/// storage not ready, so that no new id takes the place of one that may be the only key to an account.
class StickyIdFile final : public IStickyIdStorage {
public:
    /// In a folder next to the data directory, with "-identity" added to its name.
    static std::filesystem::path DefaultPath();

    explicit StickyIdFile(std::filesystem::path path) : _path(std::move(path)) {}

    bool IsReady() override;
    std::string Load() override { return IsReady() ? *_content : ""; }
    bool Save(const std::string& stickyId) override;
    bool Delete() override;

private:
    std::filesystem::path _path;
    std::optional<std::string> _content;
    bool _isUnavailableLogged = false;
};

} // namespace Corvel::Backend

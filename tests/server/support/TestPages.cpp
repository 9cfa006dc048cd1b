#include "server/support/TestPages.h"

#include "server/sdk/SdkServices.h"

#include <unistd.h>

#include <filesystem>

namespace Corvel::Server {

struct TestPages::State {
    std::filesystem::path Folder;
    std::unique_ptr<SdkServices> Services;
};

TestPages::TestPages() : _state(std::make_unique<State>()) {
    static int count = 0;
    _state->Folder = std::filesystem::temp_directory_path() /
                     ("corvel-test-pages-" + std::to_string(getpid()) + "-" + std::to_string(++count));
    std::filesystem::remove_all(_state->Folder);
    _state->Services = std::make_unique<SdkServices>(SdkServices::Options{.DataFolder = _state->Folder});
    _state->Services->Listen();
}

TestPages::~TestPages() {
    _state->Services.reset();
    std::error_code error;
    std::filesystem::remove_all(_state->Folder, error);
}

const std::string& TestPages::Url() const {
    return _state->Services->Url();
}

} // namespace Corvel::Server

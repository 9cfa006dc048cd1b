/*
 * Runs the driver as a program: it takes the options from the command line, then answers each line
 * of standard input with a line of JSON until the input ends or the game quits.
 */
#include "drive/DriveCommands.h"
#include "drive/Driver.h"
#include "engine/platform/HeapSettings.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace Corvel {
namespace {

void Serve(const DriveOptions& options) {
    Driver driver(options);
    // The quit is tested before the read, or the program would wait for one more line after the
    // game had closed. The flush of std::endl lets a caller wait for each answer.
    for (std::string line; !driver.HasQuit() && std::getline(std::cin, line);) {
        std::cout << RunDriveCommand(driver, line).Dump() << std::endl;
    }
}

} // namespace
} // namespace Corvel

int main(int argc, char** argv) {
    using namespace Corvel;
    HeapSettings::EnsureApplied(argv);
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        fmt::print("usage: {}\nIt reads a command a line and answers each with a line of JSON:\n{}",
                   DriveOptions::Usage, DriveCommandUsages());
        return EXIT_SUCCESS;
    }
    try {
        Serve(DriveOptions::Parse(std::vector<std::string>(argv + 1, argv + argc)));
        return EXIT_SUCCESS;
    } catch (const DriveError& error) {
        fmt::print(stderr, "corvel-drive: {}\nusage: {}\n", error.what(), DriveOptions::Usage);
    } catch (const std::exception& error) {
        fmt::print(stderr, "corvel-drive: {}\n", error.what());
    }
    return EXIT_FAILURE;
}

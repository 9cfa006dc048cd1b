#pragma once

#include <cstdint>
#include <string>

namespace Corvel {

struct BenchmarkResult;

/// Puts the trail benchmark's two phases side by side, as rich text.
class BenchmarkReportFormatter {
public:
    static std::string FormatReport(const BenchmarkResult& legacy, const BenchmarkResult& procedural);
    static std::string FormatRow(const std::string& label, const std::string& legacyVal, const std::string& procVal);
    static std::string FormatBytes(std::int64_t bytes);
};

} // namespace Corvel

/*
 * Times four clipping operations on the native and the managed library with the same circles. Each
 * Run method hands Compare a lambda, which Compare calls once for each library through
 * IClipperLib. The lambda sets up its own result or buffer, lets Measure time the whole loop of
 * Iterations calls, and answers a line of text. Compare then passes both lines to WriteResult. The
 * static helpers hold no state, so the runs share nothing but the two result labels, which each
 * run overwrites.
 */
#include "qa/benchmarks/Clipper2NativeLibTester.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/FormatText.h"
#include "engine/math/clipping/PolygonClipper.h"
#include "engine/text/Label.h"
#include "gameplay/territory/geometry/clipping/ManagedClipperLib.h"
#include "gameplay/territory/geometry/clipping/NativeClipperLib.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <chrono>
#include <cmath>

namespace Corvel {

namespace {

// Room reserved before the clock starts, so that this first allocation stays out of the NonAlloc
// timings.
constexpr std::size_t NonAllocCapacity = 2048;
constexpr int NestedBufferCount = 8;
constexpr int NestedPathCapacity = 256;

std::vector<Vector2> TestCircle(Vector3 centre) {
    return Clipper2NativeLibTester::GetCirclePoints(centre, Clipper2NativeLibTester::ShapeRadius,
                                                    Clipper2NativeLibTester::ShapeQuality);
}

// Three circles of radius 25 with 48 points each, centred at x = 0, 5 and -10. The farthest
// centres are 15 apart, well under the 50 at which two circles would part, so they all overlap and
// their union is a single piece.
struct Shapes {
    std::vector<Vector2> A = TestCircle({0.f, 0.f, 0.f});
    std::vector<Vector2> B = TestCircle({5.f, 0.f, 0.f});
    std::vector<Vector2> C = TestCircle({-10.f, 0.f, 0.f});
};

/// Times the native loop, then the managed one, and shows both.
template <class Run>
void Compare(Clipper2NativeLibTester& tester, std::string_view operation, Label* native, Label* managed, Run run) {
    NativeClipperLib nativeLib;
    ManagedClipperLib managedLib;
    // Both libraries get the same callable, and so the same shapes and settings; only the marker
    // differs, such as "Clipper2NativeLibTester.Clip.Native" against
    // "Clipper2NativeLibTester.Clip.Managed".
    const std::string nativeText = run(nativeLib, FormatText("Clipper2NativeLibTester.{0}.Native", operation));
    const std::string managedText = run(managedLib, FormatText("Clipper2NativeLibTester.{0}.Managed", operation));
    // Written after both runs, so if either one throws, neither label changes.
    tester.WriteResult(native, nativeText);
    tester.WriteResult(managed, managedText);
}

} // namespace

std::vector<Vector2> Clipper2NativeLibTester::GetCirclePoints(Vector3 position, float radius, int quality) {
    std::vector<Vector2> points;
    // Without the max, a negative quality would turn into a huge unsigned size here. With zero or
    // less the loop doesn't run either, and the answer is empty.
    points.reserve(static_cast<std::size_t>(std::max(quality, 0)));
    for (int i = 0; i < quality; ++i) {
        // The fraction counts down from 1, which makes the order clockwise. With a quality of 4
        // the angles are 360, 270, 180 and 90 degrees, giving right, bottom, left and top. The
        // first point is not repeated at the end, so the outline is closed by implication.
        const float angle = (1.f - static_cast<float>(i) / static_cast<float>(quality)) * 3.1415927f * 2.f;
        points.emplace_back(position.x + std::cos(angle) * radius, position.y + std::sin(angle) * radius);
    }
    return points;
}

double Clipper2NativeLibTester::Measure(std::string_view marker, const std::function<void()>& action) {
    const auto section = ProfilerMarkerHelper::Auto(marker);
    // The clock starts once the marker's section is open, so opening it isn't counted. The result
    // is the total for the action, not an average per iteration, and a steady clock keeps changes
    // of the system time out of it.
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Clipper2NativeLibTester::WriteResult(Label* text, const std::string& value) {
    if (text != nullptr) {
        text->SetText(value);
    }
    VandorLogger::Log(value);
}

int Clipper2NativeLibTester::CountPoints(const std::vector<std::vector<Vector2>>& paths) {
    int count = 0;
    for (const std::vector<Vector2>& path : paths) {
        count += static_cast<int>(path.size());
    }
    return count;
}

// A nested buffer can hold more lists than the last operation filled, so only the first `count`
// are added up. With a count of 3 and eight lists, the other five are ignored, whatever they hold.
int Clipper2NativeLibTester::CountPoints(const NestedBuffer& buffer, int count) {
    if (count <= 0 || buffer.Paths.empty()) {
        return 0;
    }
    int points = 0;
    // Keeps the index inside the buffer when the count is larger than its number of lists.
    const int lists = std::min(count, static_cast<int>(buffer.Paths.size()));
    for (int index = 0; index < lists; ++index) {
        points += static_cast<int>(buffer.Paths[index].size());
    }
    return points;
}

// `pathCapacity` must not be negative, since the cast would make it a huge size.
NestedBuffer Clipper2NativeLibTester::CreateNestedBuffer(int bufferCount, int pathCapacity) {
    return NestedBuffer(bufferCount, static_cast<std::size_t>(pathCapacity));
}

void Clipper2NativeLibTester::OnWake() {
    if (_versionText) {
        _versionText->SetText("Clipper2 version: " + std::string(PolygonClipper::LibraryVersion()));
    }
}

void Clipper2NativeLibTester::RunClipLoopTest() {
    const Shapes shapes;
    const PointSpan subjects[] = {shapes.A, shapes.B};
    const PointSpan clips[] = {shapes.C};
    Compare(*this, "Clip", _nativeTestResultText.Get(), _managedTestResultText.Get(),
            [&](IClipperLib& lib, const std::string& marker) {
                // Lives outside the timed lambda so that its size can be read afterwards. Each
                // round replaces it, so the size shown is that of the last round.
                std::vector<Vector2> result;
                const double ms = Measure(marker, [&] {
                    for (int i = 0; i < Iterations; ++i) {
                        result = lib.Clip(subjects, clips, ClipType::Union, FillRule::NonZero, ReturnType::LargestArea,
                                          /*simplify=*/false);
                    }
                });
                return FormatText("Clip x{0}: {1:F3} ms (points: {2})", Iterations, ms, result.size());
            });
}

void Clipper2NativeLibTester::RunClipNonAllocLoopTest() {
    const Shapes shapes;
    const PointSpan subjects[] = {shapes.A, shapes.B};
    const PointSpan clips[] = {shapes.C};
    Compare(*this, "ClipNonAlloc", _nativeTestResultText.Get(), _managedTestResultText.Get(),
            [&](IClipperLib& lib, const std::string& marker) {
                // A fresh buffer for each library, reused through all rounds, so neither one
                // profits from memory that the other has grown.
                std::vector<Vector2> buffer;
                buffer.reserve(NonAllocCapacity);
                int count = 0;
                const double ms = Measure(marker, [&] {
                    for (int i = 0; i < Iterations; ++i) {
                        count = lib.ClipNonAlloc(subjects, clips, ClipType::Union, FillRule::NonZero, buffer,
                                                 ReturnType::LargestArea, /*simplify=*/false);
                    }
                });
                // The point count comes from the call's return value, not from the buffer's size.
                return FormatText("ClipNonAlloc x{0}: {1:F3} ms (points: {2})", Iterations, ms, count);
            });
}

void Clipper2NativeLibTester::RunClipAllLoopTest() {
    const Shapes shapes;
    Compare(*this, "ClipAll", _nativeTestResultText.Get(), _managedTestResultText.Get(),
            [&](IClipperLib& lib, const std::string& marker) {
                std::vector<std::vector<Vector2>> result;
                const double ms = Measure(marker, [&] {
                    for (int i = 0; i < Iterations; ++i) {
                        // Takes one subject and one clip, so circle C plays no part, and the
                        // answer is a list of paths instead of the largest one.
                        result = lib.ClipAll(shapes.A, shapes.B, ClipType::Union, FillRule::NonZero,
                                             /*simplify=*/false);
                    }
                });
                return FormatText("ClipAll x{0}: {1:F3} ms (paths: {2}, points: {3})", Iterations, ms, result.size(),
                                  CountPoints(result));
            });
}

void Clipper2NativeLibTester::RunClipAllNonAllocLoopTest() {
    const Shapes shapes;
    Compare(*this, "ClipAllNonAlloc", _nativeTestResultText.Get(), _managedTestResultText.Get(),
            [&](IClipperLib& lib, const std::string& marker) {
                // Made before the measurement and handed to every round again, so building its
                // lists is not part of the time.
                NestedBuffer buffer = CreateNestedBuffer(NestedBufferCount, NestedPathCapacity);
                int count = 0;
                const double ms = Measure(marker, [&] {
                    for (int i = 0; i < Iterations; ++i) {
                        count = lib.ClipAllNonAlloc(shapes.A, shapes.B, ClipType::Union, FillRule::NonZero, buffer,
                                                    /*simplify=*/false);
                    }
                });
                // Here `count` is a number of paths, which is why the points have to be summed
                // from the buffer's lists.
                return FormatText("ClipAllNonAlloc x{0}: {1:F3} ms (paths: {2}, points: {3})", Iterations, ms, count,
                                  CountPoints(buffer, count));
            });
}

} // namespace Corvel

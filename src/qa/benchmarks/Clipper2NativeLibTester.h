#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class Label;
class NestedBuffer;

/// A test screen that times the game's two polygon clippers on the same shapes: each button runs one operation a
/// hundred times on each, and shows and logs both timings with the size of the result.
class Clipper2NativeLibTester final : public Component {
public:
    static constexpr int Iterations = 100;
    static constexpr float ShapeRadius = 25.f;
    static constexpr int ShapeQuality = 48;

    static Ref<Clipper2NativeLibTester> Build(Node& parent);

    void RunClipLoopTest();
    void RunClipNonAllocLoopTest();
    void RunClipAllLoopTest();
    void RunClipAllNonAllocLoopTest();

    /// Clockwise from angle 0; only x and y of `position` count.
    static std::vector<Vector2> GetCirclePoints(Vector3 position, float radius, int quality);
    /// The milliseconds that the action took; the marker's section ends also when it fails.
    static double Measure(std::string_view marker, const std::function<void()>& action);
    /// Shows the text, when there is a label, and logs it.
    static void WriteResult(Label* text, const std::string& value);
    static int CountPoints(const std::vector<std::vector<Vector2>>& paths);
    static int CountPoints(const NestedBuffer& buffer, int count);
    static NestedBuffer CreateNestedBuffer(int bufferCount, int pathCapacity);

private:
    void OnWake() override;

    Handle<Label> _versionText;
    Handle<Label> _nativeTestResultText;
    Handle<Label> _managedTestResultText;
};

} // namespace Corvel

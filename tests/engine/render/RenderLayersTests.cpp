/*
 * Checks the two-way lookup between layer names and numbers, including unknown, empty and removed
 * names.
 */
#include "engine/render/RenderLayers.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

using RenderLayersTest = EngineTest;

TEST_F(RenderLayersTest, ALayerIsFoundByTheNameItWasGiven) {
    EXPECT_EQ(RenderLayers::NameToLayer("Default"), 0);
    RenderLayers::SetName(16, "FrontRow");
    EXPECT_EQ(RenderLayers::NameToLayer("FrontRow"), 16);
    EXPECT_EQ(RenderLayers::LayerToName(16), "FrontRow");
    EXPECT_EQ(RenderLayers::NameToLayer("BackRow"), std::nullopt);
    EXPECT_EQ(RenderLayers::NameToLayer(""), std::nullopt) << "unnamed layers are not found by an empty name";
    // After this call the name still cannot be found, so 40 does not work as a layer.
    RenderLayers::SetName(40, "Nowhere");
    EXPECT_EQ(RenderLayers::NameToLayer("Nowhere"), std::nullopt);
    // An empty name takes away the old one.
    RenderLayers::SetName(16, "");
    EXPECT_EQ(RenderLayers::NameToLayer("FrontRow"), std::nullopt);
}

} // namespace
} // namespace Corvel

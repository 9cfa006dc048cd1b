/*
 * Draws a character's generated mesh into an offscreen target and keeps the picture as a sprite.
 * Get looks up the name and rim, and on a miss has DrawPortrait frame the turned mesh, draw the
 * rim and then the character, and read the pixels back. Straighten then undoes the premultiplied
 * alpha before the picture becomes a texture.
 */
#include "skins/catalogue/SkinIcon.h"

#include "engine/math/Quaternion.h"
#include "engine/render/Bitmap.h"
#include "engine/render/CommandList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Rendering.h"
#include "engine/render/Sprite.h"
#include "engine/render/device/GraphicsDevice.h"
#include "engine/runtime/UntilShutdown.h"
#include "skins/generator/CharacterMeshes.h"
#include "skins/generator/FigurePiece.h"

#include <map>

namespace Corvel {

namespace {

constexpr int Samples = 4;
constexpr float RimWidth = 0.11f;
// Room around the character, wider than the rim so that the rim is not cut off at the edge.
constexpr float Margin = RimWidth + 0.03f;
constexpr float Depth = 4.f;

using Portraits = std::map<std::pair<std::string, SkinIcon::Rim>, Ref<Sprite>>;

/// Sees the turned character whole, in the middle of a square.
Matrix4 Framing(const Mesh& mesh, Quaternion turn) {
    // The points are turned before they are measured, as the box of a turned figure is not its old
    // box turned.
    std::vector<Vector3> points;
    for (const FigureVertex& vertex : mesh.Vertices<FigureVertex>()) {
        points.push_back(turn * vertex.position);
    }
    const Bounds bounds = Bounds::Around(points);
    // The longer side decides: a figure 2 high and 1 wide gives 1 / (1 + 0.14), about 0.88, so it
    // spans -0.88 to 0.88 of the square.
    const float scale = 1.f / (std::max(bounds.Size().x, bounds.Size().y) / 2.f + Margin);
    const Vector3 factors(scale, scale, 1.f / Depth);
    // The offset is scaled as well because the scaling is applied first; the centre then lands on
    // 0.
    return Compose(-bounds.Center() * factors, {}, factors);
}

Ref<Material> PortraitMaterial() {
    const Ref<Material> material = Material::Create("character");
    material->SetVector("uLightDirection", {Normalized(Vector3(-0.62f, 0.55f, -0.56f)), 0.f});
    material->SetColor("uLightColor", Colors::White);
    material->SetVector("uEye", {Axis::Back, 0.f});
    return material;
}

Ref<Material> RimMaterial() {
    const Ref<Material> material = PortraitMaterial();
    material->SetFloat("_OutlineWidth", RimWidth);
    material->SetColor("_Flash", Colors::White);
    // Ignores depth and leaves none behind, so the character drawn next covers the rim wherever
    // they overlap and only the band outside it remains.
    material->SetDepth(CompareFunction::Always, /*write=*/false);
    return material;
}

/// From the premultiplied alpha of a render texture.
void Straighten(Bitmap& picture) {
    for (Color32& pixel : picture.pixels) {
        // Alpha 0 would divide by zero and 255 changes nothing. In between, a red of 64 at alpha
        // 128 becomes about 128.
        if (pixel.a != 0 && pixel.a != 255) {
            const Color color = pixel.ToColor();
            pixel = (color * (1.f / color.a)).WithAlpha(color.a);
        }
    }
}

Bitmap DrawPortrait(const CharacterStyle& style, SkinIcon::Rim rim) {
    const Ref<Mesh> mesh = MakeRef<CharacterMeshes>(style)->Get(SkinLODType::High);
    const Quaternion turn = AngleAxis(-10.f, Axis::Right) * AngleAxis(16.f, Axis::Up);
    const Matrix4 pose = Compose({}, turn, Vector3(1.f));
    const auto target = MakeRef<RenderTexture>(SkinIcon::Size, SkinIcon::Size, /*depthBits=*/24, Samples);
    const auto commands = MakeRef<CommandList>();
    commands->SetTarget(target);
    commands->ClearTarget(Colors::Clear);
    // Must get the same turn as the pose, or the figure is framed for another angle than it is
    // drawn at.
    commands->SetViewProjection(Matrix4(1.f), Framing(*mesh, turn));
    if (rim == SkinIcon::Rim::White) {
        commands->DrawMesh(mesh, pose, RimMaterial());
    }
    commands->DrawMesh(mesh, pose, PortraitMaterial());
    commands->Execute();
    Bitmap picture = Rendering::ReadPixels(target.Get());
    Straighten(picture);
    return picture;
}

} // namespace

Ref<Sprite> SkinIcon::Get(const CharacterStyle& style, Rim rim) {
    // Creates an empty entry on a miss; if drawing throws, it stays empty and the next call draws
    // again. Styles that share a name share a picture, whatever else differs.
    Ref<Sprite>& sprite = Engine::UntilShutdown<Portraits>()[{style.Name, rim}];
    if (!sprite) {
        const auto texture =
            MakeRef<Texture>(GraphicsDevice::Current() ? DrawPortrait(style, rim) : Bitmap(Size, Size));
        texture->SetFilter(TextureFilter::Trilinear);
        sprite = MakeRef<Sprite>(texture);
    }
    return sprite;
}

} // namespace Corvel

/*
 * Turns a draw's shader properties into a full set of GL state, and sends GL just the groups that
 * differ from what was set before. `From` starts at the struct's defaults and overwrites what the
 * chain provides; `Apply` then compares group by group with a record that the caller keeps. That
 * record must match the current context: code that changes one of these settings by other means
 * has to empty it, or a needed call is skipped.
 */
#include "engine/render/device/PipelineState.h"

#include <GLES3/gl3.h>

namespace Corvel {
namespace {

// Any number can be stored in a property, so one that is out of range falls back to the first entry.
template <class Enum, std::size_t Count>
GLenum Pick(const GLenum (&table)[Count], Enum value) {
    // A negative value turns into a large unsigned index, so the one comparison catches both ends.
    const auto index = static_cast<std::size_t>(value);
    return table[index < Count ? index : 0];
}

GLenum ToGl(CompareFunction test) {
    return Pick({GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS},
                test);
}

GLenum ToGl(StencilOperation operation) {
    return Pick({GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP}, operation);
}

void Switch(GLenum capability, bool on) {
    (on ? glEnable : glDisable)(capability);
}

// Alpha accumulates as coverage, so that a render texture can be laid over something else.
void ApplyBlend(BlendMode mode) {
    Switch(GL_BLEND, mode != BlendMode::Opaque);
    switch (mode) {
    case BlendMode::Opaque:
        break;
    case BlendMode::Alpha:
        // With GL_ONE as the source factor for alpha, 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 =
        // 0.75; GL_SRC_ALPHA there would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Premultiplied:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case BlendMode::Multiply:
        glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
        break;
    }
}

void ApplyFaces(const PipelineState::Faces& faces) {
    Switch(GL_CULL_FACE, faces.cull != CullMode::Off);
    glCullFace(faces.cull == CullMode::Front ? GL_FRONT : GL_BACK);
    // Mirroring reverses the winding of the triangles, so the front side swaps with it. It is set
    // even without culling, since gl_FrontFacing in a shader follows it too.
    glFrontFace(faces.mirrored ? GL_CCW : GL_CW);
}

// A test that decides nothing is switched off: in software, that saves reading the buffer.
bool IsOn(const PipelineState::Depth& depth) {
    // GL writes no depth while the test is disabled, so an Always test that writes has to stay on.
    return depth.write || ToGl(depth.test) != GL_ALWAYS;
}

bool IsOn(const PipelineState::Stencil& stencil) {
    // `fail` is left out: under an Always test it cannot happen, and a test that can fail keeps
    // the stencil on anyway.
    const bool writes = stencil.pass != StencilOperation::Keep || stencil.depthFail != StencilOperation::Keep;
    return stencil.test != CompareFunction::Disabled && (writes || ToGl(stencil.test) != GL_ALWAYS);
}

void ApplyDepth(const PipelineState::Depth& depth) {
    Switch(GL_DEPTH_TEST, IsOn(depth));
    glDepthFunc(ToGl(depth.test));
    glDepthMask(depth.write);
}

void ApplyStencil(const PipelineState::Stencil& stencil) {
    Switch(GL_STENCIL_TEST, IsOn(stencil));
    // The reference wraps to 8 bits, so 259 acts as 3, where GL would clamp it.
    glStencilFunc(ToGl(stencil.test), stencil.reference & 0xFF, stencil.readMask);
    glStencilOp(ToGl(stencil.fail), ToGl(stencil.depthFail), ToGl(stencil.pass));
    glStencilMask(stencil.writeMask);
}

} // namespace

PipelineState PipelineState::From(const PropertyChain& values, bool mirrored) {
    PipelineState state;
    state.faces.mirrored = mirrored;
    values.Read(ShaderProperty::Blend, state.blend);
    values.Read(ShaderProperty::ColorMask, state.colorMask);
    values.Read(ShaderProperty::Cull, state.faces.cull);
    values.Read(ShaderProperty::ZTest, state.depth.test);
    values.Read(ShaderProperty::ZWrite, state.depth.write);
    values.Read(ShaderProperty::StencilRef, state.stencil.reference);
    values.Read(ShaderProperty::StencilComp, state.stencil.test);
    values.Read(ShaderProperty::StencilPass, state.stencil.pass);
    values.Read(ShaderProperty::StencilFail, state.stencil.fail);
    values.Read(ShaderProperty::StencilZFail, state.stencil.depthFail);
    values.Read(ShaderProperty::StencilReadMask, state.stencil.readMask);
    values.Read(ShaderProperty::StencilWriteMask, state.stencil.writeMask);
    return state;
}

bool PipelineState::UsesDepthOrStencil() const {
    return IsOn(depth) || IsOn(stencil);
}

void PipelineState::Apply(std::optional<PipelineState>& applied) const {
    if (!applied || applied->blend != blend) {
        ApplyBlend(blend);
    }
    if (!applied || applied->colorMask != colorMask) {
        // From the highest bit down: red, green, blue, alpha. A mask of 14 writes the colour and
        // leaves the target's alpha alone.
        glColorMask((colorMask & 8) != 0, (colorMask & 4) != 0, (colorMask & 2) != 0, (colorMask & 1) != 0);
    }
    if (!applied || applied->faces != faces) {
        ApplyFaces(faces);
    }
    if (!applied || applied->depth != depth) {
        ApplyDepth(depth);
    }
    if (!applied || applied->stencil != stencil) {
        ApplyStencil(stencil);
    }
    applied = *this;
}

} // namespace Corvel

/*
 * Turns a shader's source into linked OpenGL programs, one for each combination of keyword bits
 * and main texture presence, and feeds them uniforms and textures. The way leads from the material
 * to its shader and on to the GpuShader kept there, whose Variant compiles on a miss and records
 * what the program declares. Use then sets up a draw in the current context, while Prepare
 * collects the same program and textures by name for another context. Both rest on one agreement:
 * a sampler's place in `samplers` is its texture unit.
 */
#include "engine/render/device/GpuShader.h"

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/device/GpuTexture.h"
#include "engine/render/device/GraphicsDevice.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

#include <GLES3/gl3.h>

namespace Corvel {
namespace {

constexpr std::string_view Preamble = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
constexpr std::size_t LongestMessage = 2048;

std::string Defines(const Shader& shader, std::uint32_t keywords, bool textured) {
    std::string defines = textured ? "#define HAS_MAIN_TEXTURE\n" : "";
    for (const std::string& keyword : shader.Keywords()) {
        if ((keywords & shader.KeywordBit(keyword)) != 0) {
            defines += fmt::format("#define {}\n", keyword);
        }
    }
    return defines;
}

/// Answers what the compiler had to say.
std::string AttachStage(GLuint program, GLenum stage, const std::string& code) {
    // GLSL wants the version directive before anything else, so the preamble leads. Both stages
    // get the same code, which tells them apart by VERTEX or FRAGMENT.
    const std::string text =
        fmt::format("{}#define {}\n{}", Preamble, stage == GL_VERTEX_SHADER ? "VERTEX" : "FRAGMENT", code);
    const char* source = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    char message[LongestMessage] = {};
    glGetShaderInfoLog(shader, sizeof message, nullptr, message);
    glAttachShader(program, shader);
    // This only marks it for deletion: the shader lives on while it is attached, and goes with the
    // program.
    glDeleteShader(shader);
    return message;
}

// A stage that failed to compile also fails the link, so the link status alone decides. What the
// compiler says about a program that links is dropped.
GLuint Link(const std::string& name, const std::string& code) {
    const GLuint program = glCreateProgram();
    std::string messages = AttachStage(program, GL_VERTEX_SHADER, code);
    messages += AttachStage(program, GL_FRAGMENT_SHADER, code);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) {
        return program;
    }
    char message[LongestMessage] = {};
    glGetProgramInfoLog(program, sizeof message, nullptr, message);
    Log::Error(fmt::format("Shader '{}' does not compile:\n{}", name, messages.empty() ? message : messages));
    // The display offers OpenGL ES 3, for which every shipped shader compiles: one that does not was damaged.
    if (const auto file = Paths::Asset(fmt::format("shaders/{}.glsl", name)); Files::Exists(file)) {
        Application::EndForDamagedInstall(Paths::ShippedName(file).value_or(file.string()));
    }
    // Zero is no program's name, so callers take it for "nothing to draw with".
    glDeleteProgram(program);
    return 0;
}

/// How many Vector4 a uniform takes; 0 for a kind that no property can set.
int VectorCount(GLenum type, int arraySize) {
    // A mat4[3] takes 12 vectors, four columns for each matrix.
    switch (type) {
    case GL_FLOAT_VEC4:
        return arraySize;
    case GL_FLOAT_MAT4:
        return 4 * arraySize;
    case GL_FLOAT:
    case GL_FLOAT_VEC2:
    case GL_FLOAT_VEC3:
    case GL_INT:
    case GL_BOOL:
        // Each of these takes a whole Vector4 and leaves the rest of it unused. An array of them
        // would be read packed, so that a float[4] would take x, y, z and w of the first vector;
        // hence no arrays.
        return arraySize == 1 ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace

GpuShader::~GpuShader() {
    // A shader can outlive the device, and then there is nothing left to delete its programs with.
    if (GraphicsDevice::Current() == nullptr) {
        return;
    }
    for (const Program& program : _programs) {
        GraphicsDevice::Current()->Delete(
            {.kind = BackgroundCompiler::SharedName::Kind::Program, .name = program.name});
    }
}

// The texture is looked up in the whole chain, so one material can need both variants, depending
// on what is drawn with it.
GpuShader::Program& GpuShader::ProgramFor(const Material& material, const PropertyChain& values) {
    const bool textured = values.FindTexture(ShaderProperty::MainTexture) != nullptr;
    return ProgramFor(*material.GetShader(), material.KeywordBits(), textured);
}

GpuShader::Program& GpuShader::ProgramFor(const Shader& shader, std::uint32_t keywords, bool textured) {
    if (!shader._gpu) {
        shader._gpu = std::make_unique<GpuShader>();
    }
    // The cast is unchecked: a shader's `_gpu` must hold a GpuShader.
    return static_cast<GpuShader&>(*shader._gpu).Variant(shader, keywords, textured);
}

bool GpuShader::Use(const Material& material, const PropertyChain& values) {
    Program& program = ProgramFor(material, values);
    if (program.name == 0) {
        return false;
    }
    // The uniform calls in Set write to the current program, so this comes first.
    glUseProgram(program.name);
    for (Uniform& uniform : program.uniforms) {
        uniform.Set(values.Vectors(uniform.id));
    }
    // Units count up in the order in which FindUniforms numbered the samplers. White fills a gap,
    // so that no unit keeps an earlier draw's texture.
    for (int unit = 0; const PropertyId sampler : program.samplers) {
        const Texture* texture = values.FindTexture(sampler);
        GpuTexture::Of(texture != nullptr ? *texture : *Texture::White()).BindForSampling(unit++);
    }
    return true;
}

namespace {

// Binding uploads it and sets how it is sampled, which the other context reads with it.
void AddSampled(GpuShader::Prepared& prepared, const Texture* texture) {
    const Texture& sampled = texture != nullptr ? *texture : *Texture::White();
    GpuTexture& gpu = GpuTexture::Of(sampled);
    gpu.BindForSampling(static_cast<int>(prepared.textures.size()));
    prepared.textures.push_back(gpu.Name());
    // A bare pointer: the texture has to outlive the prepared draw.
    prepared.sampled.push_back(&sampled);
}

} // namespace

GpuShader::Prepared GpuShader::Prepare(const Material& material, const PropertyChain& values) {
    Prepared prepared;
    Prepare(material, values, prepared);
    return prepared;
}

void GpuShader::Prepare(const Material& material, const PropertyChain& values, Prepared& prepared) {
    // No uniform values are set here. A program that failed has no samplers, so both lists then
    // stay empty.
    const Program& program = ProgramFor(material, values);
    prepared.program = program.name;
    prepared.textured = program.textured;
    prepared.textures.clear();
    prepared.sampled.clear();
    for (const PropertyId sampler : program.samplers) {
        AddSampled(prepared, values.FindTexture(sampler));
    }
}

GpuShader::Prepared GpuShader::Prepare(const Shader& shader, std::uint32_t keywords, bool textured,
                                       std::span<const Ref<Texture>> textures) {
    const Program& program = ProgramFor(shader, keywords, textured);
    Prepared prepared{.program = program.name, .textured = textured};
    // The program's samplers set the count: textures beyond it are ignored.
    for (std::size_t unit = 0; unit < program.samplers.size(); ++unit) {
        AddSampled(prepared, unit < textures.size() ? textures[unit].Get() : nullptr);
    }
    return prepared;
}

// The reference points into a vector that the shader's next new variant may move, so it must be
// used up before another one is asked for.
GpuShader::Program& GpuShader::Variant(const Shader& shader, std::uint32_t keywords, bool textured) {
    for (Program& program : _programs) {
        if (program.keywords == keywords && program.textured == textured) {
            return program;
        }
    }
    const GLuint name = Link(shader.Name(), Defines(shader, keywords, textured) + shader.Code());
    // A failed program is kept too, under the name 0, so it is compiled and logged once instead of
    // at each draw.
    Program& program = _programs.emplace_back(keywords, textured, name);
    if (name != 0) {
        program.FindUniforms(shader);
    }
    return program;
}

void GpuShader::Program::FindUniforms(const Shader& shader) {
    glUseProgram(name);
    GLint count = 0;
    glGetProgramiv(name, GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index) {
        char text[128] = {};
        GLint arraySize = 0;
        GLenum type = 0;
        glGetActiveUniform(name, index, sizeof text, nullptr, &arraySize, &type, text);
        // Arrays are reported with an index: "bones[0]" becomes the property "bones".
        const std::string_view bare(text, std::strcspn(text, "["));
        const GLint location = glGetUniformLocation(name, text);
        if (type == GL_SAMPLER_2D) {
            // The size before the push is the unit: 0 for the first sampler, 1 for the second.
            glUniform1i(location, static_cast<GLint>(samplers.size()));
            samplers.emplace_back(bare);
        } else if (const int vectors = VectorCount(type, arraySize); vectors > 0) {
            // Linking sets uniforms to zero, so zeros match what the program holds and Set can
            // compare from the first draw on.
            uniforms.emplace_back(PropertyId(bare), location, type, std::vector(vectors, Vector4(0.f)));
        } else {
            Log::Error(fmt::format("Shader '{}': no property can set the uniform '{}'.", shader.Name(), bare));
        }
    }
}

// What nobody sets is zero, and never what an earlier draw left behind.
void GpuShader::Uniform::Set(std::span<const Vector4> wanted) {
    bool changed = false;
    for (std::size_t index = 0; index < value.size(); ++index) {
        const Vector4 next = index < wanted.size() ? wanted[index] : Vector4(0.f);
        // Stores and compares in one step, without stopping at the first difference, so that all
        // of `value` is up to date.
        changed |= std::exchange(value[index], next) != next;
    }
    // A program keeps its uniforms between draws, so equal values need no call.
    if (!changed) {
        return;
    }
    const float* numbers = &value.front().x;
    const auto count = static_cast<GLsizei>(value.size());
    switch (type) {
    case GL_FLOAT:
        return glUniform1fv(location, 1, numbers);
    case GL_FLOAT_VEC2:
        return glUniform2fv(location, 1, numbers);
    case GL_FLOAT_VEC3:
        return glUniform3fv(location, 1, numbers);
    case GL_FLOAT_VEC4:
        return glUniform4fv(location, count, numbers);
    case GL_FLOAT_MAT4:
        // The count is in matrices: 8 vectors are 2 of them.
        return glUniformMatrix4fv(location, count / 4, GL_FALSE, numbers);
    default:
        // Integers and booleans travel as floats and lose their fraction: 2.7 arrives as 2.
        return glUniform1i(location, static_cast<GLint>(*numbers));
    }
}

} // namespace Corvel

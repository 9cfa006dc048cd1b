#include "engine/render/device/BackgroundCompiler.h"

#include "engine/render/device/GraphicsDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace Corvel {
namespace {

/// The size of the prewarmer's target: what is drawn does not matter, only the state it is drawn with.
constexpr int TargetSide = 32;

/// The render buffers that a render texture draws into, on the current context.
class Target {
public:
    Target(int wantedSamples, bool depth) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // As GpuTexture chooses, so that the driver sees the same formats and sample count.
        const int samples = wantedSamples > 1 && most > 1 ? std::min(wantedSamples, most) : 0;
        glGenFramebuffers(1, &_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        Attach(GL_COLOR_ATTACHMENT0, GL_RGBA8, samples);
        if (depth) {
            Attach(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, samples);
        }
        glViewport(0, 0, TargetSide, TargetSide);
    }
    ~Target() {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(static_cast<GLsizei>(_buffers.size()), _buffers.data());
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

private:
    void Attach(GLenum attachment, GLenum format, int samples) {
        GLuint buffer = 0;
        glGenRenderbuffers(1, &buffer);
        _buffers.push_back(buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, TargetSide, TargetSide);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    }

    GLuint _framebuffer = 0;
    std::vector<GLuint> _buffers;
};

} // namespace

BackgroundCompiler::BackgroundCompiler(std::vector<HelperContext> contexts)
    : _helpers(static_cast<int>(contexts.size())) {
    if (contexts.empty()) {
        _jobs.Close();
    }
    for (HelperContext& context : contexts) {
        _threads.emplace_back([this, context = std::move(context)] { Serve(context); });
    }
}

BackgroundCompiler::~BackgroundCompiler() {
    _jobs.Close();
    _threads.clear();
    for (const Job& job : _jobs.TakeAll()) {
        Finish(job);
    }
}

void BackgroundCompiler::Add(Job job) {
    Add(std::move(job), /*first=*/false);
}

void BackgroundCompiler::AddFirst(Job job) {
    Add(std::move(job), /*first=*/true);
}

void BackgroundCompiler::Add(Job job, bool first) {
    {
        const std::scoped_lock lock(_boundMutex);
        for (const SharedName name : NamesOf(job)) {
            _bound.insert(name);
        }
    }
    ++_unfinished;
    const Job refused{.program = job.program, .textures = job.textures, .left = job.left};
    if (!(first ? _jobs.PushFirst(std::move(job)) : _jobs.Push(std::move(job)))) {
        Finish(refused);
    }
}

bool BackgroundCompiler::Withdraw(const std::shared_ptr<std::atomic<int>>& request) {
    const std::optional<Job> job = _jobs.TakeFirst([&](const Job& each) { return each.left == request; });
    if (job) {
        Finish(*job);
    }
    return job.has_value();
}

bool BackgroundCompiler::Binds(SharedName name) const {
    const std::scoped_lock lock(_boundMutex);
    return _bound.contains(name);
}

std::vector<BackgroundCompiler::SharedName> BackgroundCompiler::NamesOf(const Job& job) {
    std::vector<SharedName> names{{.kind = SharedName::Kind::Program, .name = job.program}};
    for (const unsigned texture : job.textures) {
        names.push_back({.kind = SharedName::Kind::Texture, .name = texture});
    }
    return names;
}

// Once the helper is done with the job's names. Its request hears of it before the compiler counts as idle.
void BackgroundCompiler::Finish(const Job& job) {
    {
        const std::scoped_lock lock(_boundMutex);
        for (const SharedName name : NamesOf(job)) {
            _bound.erase(_bound.find(name));
        }
    }
    job.left->fetch_sub(1);
    --_unfinished;
}

void BackgroundCompiler::Serve(const HelperContext& context) {
    if (!context.bind()) {
        // The last helper to give up lets the waiting jobs go, which nobody else would draw, and turns later ones away.
        if (--_helpers == 0) {
            _jobs.Close();
            for (const Job& job : _jobs.TakeAll()) {
                Finish(job);
            }
        }
        context.unbind();
        return;
    }
    GraphicsDevice::SetContextDefaults();
    while (const std::optional<Job> job = _jobs.Pop()) {
        Draw(*job);
        Finish(*job);
    }
    context.unbind();
}

void BackgroundCompiler::Draw(const Job& job) {
    const Target target(job.samples, job.depth);
    GLuint instances = 0;
    glGenBuffers(1, &instances);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const DrawInstance instance;
    glBufferData(GL_ARRAY_BUFFER, sizeof instance, &instance, GL_STATIC_DRAW);
    {
        const GpuMesh::Standalone mesh(job.mesh, instances);
        // Only the program's use: its values belong to the device's context, which shares the program.
        glUseProgram(job.program);
        for (int unit = 0; const unsigned texture : job.textures) {
            glActiveTexture(GL_TEXTURE0 + unit++);
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        std::optional<PipelineState> applied;
        job.pipeline.Apply(applied);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(job.mesh.range.indexCount), GL_UNSIGNED_INT,
                                BufferOffset(job.mesh.range.firstIndex * sizeof(std::uint32_t)), 1);
        glFinish();
        // A deleted program or texture lives on while any context binds it.
        for (int unit = static_cast<int>(job.textures.size()); unit-- > 0;) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glUseProgram(0);
    }
    glDeleteBuffers(1, &instances);
}

} // namespace Corvel

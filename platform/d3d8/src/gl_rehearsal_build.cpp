// Building the rehearsed states, with helper contexts when there are cores
// for them: each helper takes the next program not yet taken and draws its
// states; the device's context then draws every state in the order last
// rehearsed, finding in the disk cache what the helpers built.
#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "gl_context.h"
#include "gl_rehearsal.h"

namespace zek::d3d8 {
namespace {

// Each helper holds what it built until it goes: with four, the show's
// first load takes about 550 ms and 240 MiB at its peak on 15 cores; with
// three, 580 ms and 236 MiB, with five 540 ms and 249 MiB.
constexpr unsigned kMaxHelpers = 4;
// Building a state's code from nothing takes 10-40 ms, finding it in the
// disk cache 1-4 ms: the last states rehearsed, drawn first, tell which.
constexpr std::size_t kProbeDraws = 3;
constexpr double kCachedMs = 5.0;
// Fewer states than this are not worth starting helpers for.
constexpr std::size_t kMinDrawsForHelpers = 8;

// What helpers build reaches the device's context only through the disk
// cache, which can be switched off.
bool DiskCacheOn() {
  const char* off = std::getenv("MESA_SHADER_CACHE_DISABLE");
  return !off || !(std::strcmp(off, "1") == 0 || std::strcmp(off, "true") == 0);
}

unsigned CoresOfThisProcess() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
  return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

// The queries running in one context, run in another as well.
class MirroredQueries {
 public:
  static std::vector<GLenum> ActiveNow() {
    std::vector<GLenum> active;
    for (const GLenum target : {GL_SAMPLES_PASSED, GL_ANY_SAMPLES_PASSED, GL_PRIMITIVES_GENERATED}) {
      GLint query = 0;
      glGetQueryiv(target, GL_CURRENT_QUERY, &query);
      if (query) active.push_back(target);
    }
    return active;
  }

  explicit MirroredQueries(const std::vector<GLenum>& targets) : targets_(targets), queries_(targets.size()) {
    if (queries_.empty()) return;
    glGenQueries(GLsizei(queries_.size()), queries_.data());
    for (std::size_t i = 0; i < targets_.size(); ++i) glBeginQuery(targets_[i], queries_[i]);
  }
  ~MirroredQueries() {
    if (queries_.empty()) return;
    for (const GLenum target : targets_) glEndQuery(target);
    glDeleteQueries(GLsizei(queries_.size()), queries_.data());
  }
  MirroredQueries(const MirroredQueries&) = delete;
  MirroredQueries& operator=(const MirroredQueries&) = delete;

 private:
  std::vector<GLenum> targets_;
  std::vector<GLuint> queries_;
};

// An entry with its program. Entries whose program, a texture or a buffer
// went while rehearsing are left out.
struct Drawable {
  const RehearsalEntry* entry;
  std::shared_ptr<Program> program;
};

bool ObjectsLive(const GlDrawState& draw) {
  const auto& textures = draw.textures;
  if (!std::all_of(textures.begin(), textures.end(), [](GLuint t) { return t == 0 || glIsTexture(t); })) return false;
  const auto& attributes = draw.attributes;
  if (!std::all_of(attributes.begin(), attributes.end(),
                   [](const AttributeBinding& a) { return !a.enabled || a.buffer == 0 || glIsBuffer(a.buffer); })) {
    return false;
  }
  return draw.elements == 0 || glIsBuffer(draw.elements);
}

std::vector<Drawable> StillDrawable(const std::vector<RehearsalEntry>& entries, const ProgramCache& programs) {
  std::vector<Drawable> drawable;
  for (const RehearsalEntry& entry : entries) {
    if (!ObjectsLive(entry.draw)) continue;
    if (std::shared_ptr<Program> program = programs.Find(entry.draw.program)) drawable.push_back({&entry, program});
  }
  return drawable;
}

// The drawables by program, in the order their programs first appear.
std::vector<std::vector<const Drawable*>> ByProgram(const std::vector<Drawable>& drawables) {
  std::vector<std::vector<const Drawable*>> groups;
  for (const Drawable& d : drawables) {
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.front()->program == d.program; });
    if (group == groups.end()) group = groups.insert(groups.end(), std::vector<const Drawable*>{});
    group->push_back(&d);
  }
  return groups;
}

// Helpers draw the groups on threads of their own while this thread draws
// too; returns when all are drawn and the helpers are gone.
void DrawWithHelpers(SDL_Window* window, SDL_GLContext device, GlDrawContext& draws,
                     const std::vector<std::vector<const Drawable*>>& groups, unsigned helpers) {
  std::vector<SDL_GLContext> contexts;
  for (unsigned i = 0; i < helpers; ++i) {
    if (SDL_GLContext context = CreateSharedContext(window)) contexts.push_back(context);
  }
  const std::vector<GLenum> queries = MirroredQueries::ActiveNow();
  std::atomic<std::size_t> next{0};
  auto drawGroups = [&](GlDrawContext& context) {
    for (std::size_t i; (i = next.fetch_add(1)) < groups.size();) {
      for (const Drawable* d : groups[i]) DrawRehearsed(context, *d->entry, *d->program);
    }
  };
  std::vector<std::thread> threads;
  for (SDL_GLContext context : contexts) {
    auto help = [&, context] {
      if (SDL_GL_MakeCurrent(window, context) == 0) {
        MirroredQueries mirrored(queries);
        GlDrawContext own;
        drawGroups(own);
        glFinish();
      }
      SDL_GL_MakeCurrent(window, nullptr);
      SDL_TLSCleanup();  // SDL frees a thread's current context record by itself only for its own threads
    };
    try {
      threads.emplace_back(help);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the rest is drawn by those there are
    }
  }
  drawGroups(draws);
  for (std::thread& thread : threads) thread.join();
  for (SDL_GLContext context : contexts) SDL_GL_DeleteContext(context);
  SDL_GL_MakeCurrent(window, device);
  // The helpers' compilers leave their threads' heaps free but mapped.
  malloc_trim(0);
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void BuildGlDrawStates(SDL_Window* window, SDL_GLContext device, GlDrawContext& draws,
                         const std::vector<RehearsalEntry>& entries, ProgramCache& programs) {
  const std::vector<Drawable> drawables = StillDrawable(entries, programs);
  const std::size_t probe = std::min(kProbeDraws, drawables.size());
  const auto probeStart = std::chrono::steady_clock::now();
  for (std::size_t i = drawables.size() - probe; i < drawables.size(); ++i) {
    DrawRehearsed(draws, *drawables[i].entry, *drawables[i].program);
  }
  const bool cached = MsSince(probeStart) < kCachedMs * double(probe);
  const unsigned helpers = std::min(CoresOfThisProcess() - 1, kMaxHelpers);
  if (!cached && helpers > 0 && drawables.size() >= kMinDrawsForHelpers && DiskCacheOn()) {
    DrawWithHelpers(window, device, draws, ByProgram(drawables), helpers);
  }
  for (const Drawable& d : drawables) DrawRehearsed(draws, *d.entry, *d.program);
  programs.ForgetUploads();
}

}  // namespace zek::d3d8

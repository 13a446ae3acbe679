// The references: the same picture drawn with OpenGL 3.3 core, one vertex
// buffer, one small program, into an SDL window's framebuffer or into a
// texture presented by a blit.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <vector>

#include "bench/device/scene.h"

namespace bench {
namespace {

// Positions arrive in clip space, so no matrix is needed. Locations 0 and 1 must match the
// attribute pointers set in BuildVertices.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 colour;
out vec4 vertexColour;
void main() { vertexColour = colour; gl_Position = vec4(position, 0.0, 1.0); })";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vertexColour;
out vec4 fragColour;
void main() { fragColour = vertexColour; })";

// Six floats, 24 bytes: the stride that BuildVertices gives to both attributes.
struct Vertex {
  float x, y;
  float r, g, b, a;
};

// Needs a current context, so Open creates one before calling BuildProgram.
GLuint Compile(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

class OpenGLSource final : public FrameSource {
 public:
  explicit OpenGLSource(bool throughTexture) : throughTexture_(throughTexture) {}
  bool Open() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow("OpenGL reference", SDL_WINDOWPOS_UNDEFINED,
                               SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return false;
    // Applies to the current context, which SDL_GL_CreateContext has just made current. Without
    // it, swaps could wait for the display and cap the frame rate.
    SDL_GL_SetSwapInterval(0);
    BuildProgram();
    BuildVertices();
    if (throughTexture_) BuildTarget();
    // Viewport and blending belong to the context and stay set, so Frame does not repeat them.
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // GL keeps an error flag until it is read, so this one check covers the GL calls above.
    return glGetError() == GL_NO_ERROR;
  }
  void Frame() override {
    // Each source has its own context and the benchmark alternates between them, so this one must
    // be made current before any GL call.
    SDL_GL_MakeCurrent(window_, context_);
    // Binds for both drawing and reading. When the texture is used, only the drawing side is
    // switched to the window below, and the blit still reads from the texture.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    glBindVertexArray(vertexArray_);
    for (int i = 0; i < kQuads; ++i) glDrawArrays(GL_TRIANGLES, i * kQuadVertices, kQuadVertices);
    if (throughTexture_) {
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      // The destination's y runs from kHeight down to 0, which turns the picture over: source row
      // 0 lands on window row 767. The sizes are equal, so GL_NEAREST copies pixel for pixel.
      glBlitFramebuffer(0, 0, kWidth, kHeight, 0, kHeight, kWidth, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    SDL_GL_SwapWindow(window_);
    glFinish();
  }

 private:
  void BuildProgram() {
    program_ = glCreateProgram();
    glAttachShader(program_, Compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program_, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
    glLinkProgram(program_);
  }
  void BuildVertices() {
    std::vector<Vertex> vertices;
    for (int i = 0; i < kQuads; ++i) {
      const std::uint32_t c = QuadColour(i);
      // Splits the ARGB value into floats from 0 to 1. Quad 0 is 0x4000FF00: red 0, green 1, blue
      // 0 and alpha 64/255, about 0.25.
      const float r = ((c >> 16) & 0xFF) / 255.0f, g = ((c >> 8) & 0xFF) / 255.0f,
                  b = (c & 0xFF) / 255.0f, a = (c >> 24) / 255.0f;
      // The same corner order as the device's quads, but with y pointing up, so the top edge is at
      // 1.
      const float corners[kQuadVertices][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}, {-1, -1}};
      for (const auto& p : corners) vertices.push_back(Vertex{p[0], p[1], r, g, b, a});
    }
    glGenVertexArrays(1, &vertexArray_);
    // The vertex array must be bound before the attribute calls, because it records them; Frame
    // then binds just this object.
    glBindVertexArray(vertexArray_);
    // The name need not be kept: the vertex array refers to the buffer through its attribute
    // pointers.
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    // The colour follows two position floats, so it starts at byte 8 of each 24-byte vertex.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
  }

  // The device's back buffer: a 32-bit RGBA texture filled as BGRA.
  void BuildTarget() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Colour is the only attachment, as the quads are drawn without a depth test.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  }

  const bool throughTexture_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint program_ = 0;
  GLuint vertexArray_ = 0;
  GLuint framebuffer_ = 0;  // 0: the window's
};

}  // namespace

FrameSource* OpenGLFrames() {
  static auto* source = new OpenGLSource(false);
  return source;
}

// A separate object from the direct source, with its own window and context, so the two share no
// GL state.
FrameSource* OpenGLThroughTextureFrames() {
  static auto* source = new OpenGLSource(true);
  return source;
}

}  // namespace bench

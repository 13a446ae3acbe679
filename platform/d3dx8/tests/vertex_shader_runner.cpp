/*
 * Runs a translated shader for one vertex on an EGL context that has no surface, and hands back
 * its output registers. Open makes the context and the buffer, vertex array and framebuffer that
 * stay bound between calls. Each Run wraps the shader text in a full GLSL program, links it, draws
 * one point and reads the captured outputs from the shared buffer. Run therefore needs an Open
 * that succeeded and the same thread, since the context is current only there.
 */
#include "vertex_shader_runner.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>
#include <vector>

namespace zek::test {
namespace {

// The order is the capture layout: name i lands in the buffer as vec4 number i. Run picks
// registers by these positions, oT[k] at 3 + k and oFog at 11, so a change here needs the same
// change there.
constexpr const char* kOutputs[] = {"zek_out_pos", "zek_out_d0", "zek_out_d1", "zek_out_t0", "zek_out_t1",
                                    "zek_out_t2",  "zek_out_t3", "zek_out_t4", "zek_out_t5", "zek_out_t6",
                                    "zek_out_t7",  "zek_out_fog", "zek_out_pts"};
// Must equal the number of names above, since it sizes both the varying list and the feedback
// buffer.
constexpr int kOutputCount = 13;

// The translated text must define zek_vs_main and carry no #version line, as GLSL accepts that
// only at the top.
std::string WrapperSource(const std::string& translated) {
  std::string s = "#version 330 core\n";
  // Fixed locations let Run set input i as attribute i without looking up names.
  for (int i = 0; i < 16; ++i) s += "layout(location = " + std::to_string(i) + ") in vec4 v" + std::to_string(i) + ";\n";
  s += "uniform vec4 c[96];\n"
       "vec4 oPos, oD0, oD1, oT0, oT1, oT2, oT3, oT4, oT5, oT6, oT7, oFog, oPts;\n";
  for (const char* name : kOutputs) s += std::string("out vec4 ") + name + ";\n";
  // GLSL needs names declared before use, so the text goes after the registers and before main.
  s += translated;
  // Defaults are set before the shader runs, so a component it leaves alone keeps its default:
  // "mov oT1.xz, v0" with v0 = (1, 2, 3, 4) gives (1, 0, 3, 1).
  s += "void main() {\n"
       "  oPos = vec4(0.0, 0.0, 0.0, 1.0); oD0 = vec4(1.0); oD1 = vec4(0.0);\n"
       "  oT0 = oT1 = oT2 = oT3 = oT4 = oT5 = oT6 = oT7 = vec4(0.0, 0.0, 0.0, 1.0);\n"
       "  oFog = oPts = vec4(1.0, 0.0, 0.0, 0.0);\n"
       "  zek_vs_main();\n"
       "  zek_out_pos = oPos; zek_out_d0 = oD0; zek_out_d1 = oD1;\n"
       "  zek_out_t0 = oT0; zek_out_t1 = oT1; zek_out_t2 = oT2; zek_out_t3 = oT3;\n"
       "  zek_out_t4 = oT4; zek_out_t5 = oT5; zek_out_t6 = oT6; zek_out_t7 = oT7;\n"
       "  zek_out_fog = oFog; zek_out_pts = oPts;\n"
       "  gl_Position = oPos;\n"
       "}\n";
  return s;
}

// The length counts the terminating null and is 0 when there is no log, hence the minimum of one
// character.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(std::max(length, 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data())
          : glGetShaderInfoLog(object, length, nullptr, log.data());
  return log;
}

class EglRunner final : public VertexShaderRunner {
 public:
  // Also cleans up after an Open that stopped halfway. GL objects go before the context is
  // released, because deleting them needs it current.
  ~EglRunner() override {
    if (context_ != EGL_NO_CONTEXT) {
      glDeleteBuffers(1, &feedback_);
      glDeleteFramebuffers(1, &framebuffer_);
      glDeleteRenderbuffers(1, &colour_);
      glDeleteVertexArrays(1, &vao_);
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display_, context_);
    }
    if (display_ != EGL_NO_DISPLAY) eglTerminate(display_);
    eglReleaseThread();
  }

  bool Open(std::string& error) {
    // Surfaceless: no window system and no display needed.
    display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
      error = "no surfaceless EGL display";
      return false;
    }
    // No surface is drawn to, so any configuration, or none, will do.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLConfig config = EGL_NO_CONFIG_KHR;
    EGLint configs = 0;
    // Comes before context creation, since EGL otherwise makes an OpenGL ES context.
    if (!eglBindAPI(EGL_OPENGL_API)) {
      error = "no desktop OpenGL through EGL";
      return false;
    }
    // The call can succeed with no match, so the count is tested as well.
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &configs) || configs == 0) config = EGL_NO_CONFIG_KHR;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT || !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
      error = "no OpenGL 3.3 core context";
      return false;
    }
    // A core profile refuses to draw without a bound vertex array.
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &feedback_);
    glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, feedback_);
    // Room for one vertex: 13 outputs of 16 bytes, 208 in all.
    glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, kOutputCount * sizeof(Vec4), nullptr, GL_STREAM_READ);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, feedback_);
    // Capture happens before rasterisation, so the program needs no fragment shader.
    glEnable(GL_RASTERIZER_DISCARD);
    // Without a surface the default framebuffer is incomplete, and drawing
    // fails even with rasterisation off: draw into a 1x1 one of our own.
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    return true;
  }

  std::optional<VertexShaderOutputs> Run(const std::string& translated, const Vec4 (&inputs)[16],
                                         const Vec4 (&constants)[96], std::string& error) override {
    const GLuint program = Link(translated, error);
    if (!program) return std::nullopt;
    glUseProgram(program);
    // A shader that reads no constant may have no active "c"; the location is then -1 and GL
    // ignores the upload.
    glUniform4fv(glGetUniformLocation(program, "c"), 96, constants[0].data());
    // No attribute array is enabled, so the draw takes these current values for its vertex.
    for (GLuint i = 0; i < 16; ++i) glVertexAttrib4fv(i, inputs[i].data());
    glBeginTransformFeedback(GL_POINTS);
    glDrawArrays(GL_POINTS, 0, 1);
    glEndTransformFeedback();
    std::vector<Vec4> captured(kOutputCount);
    glGetBufferSubData(GL_TRANSFORM_FEEDBACK_BUFFER, 0, kOutputCount * sizeof(Vec4), captured.data());
    // A program still in use would only be marked for deletion.
    glUseProgram(0);
    glDeleteProgram(program);
    VertexShaderOutputs out;
    out.oPos = captured[0];
    out.oD0 = captured[1];
    out.oD1 = captured[2];
    for (int i = 0; i < 8; ++i) out.oT[i] = captured[3 + i];
    out.oFog = captured[11];
    out.oPts = captured[12];
    return out;
  }

 private:
  // Returns 0 on failure. A compile error carries the whole source, so that line numbers in the
  // log can be looked up.
  GLuint Link(const std::string& translated, std::string& error) {
    const std::string source = WrapperSource(translated);
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      error = InfoLog(shader, false) + "\n" + source;
      glDeleteShader(shader);
      return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    // Takes effect only at the next link, so it must come before glLinkProgram.
    glTransformFeedbackVaryings(program, kOutputCount, kOutputs, GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(program);
    // The program keeps the attached shader alive until it is deleted itself.
    glDeleteShader(shader);
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      error = InfoLog(program, true);
      glDeleteProgram(program);
      return 0;
    }
    return program;
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  GLuint vao_ = 0, feedback_ = 0, framebuffer_ = 0, colour_ = 0;
};

}  // namespace

std::unique_ptr<VertexShaderRunner> VertexShaderRunner::Create(std::string& error) {
  auto runner = std::make_unique<EglRunner>();
  if (!runner->Open(error)) return nullptr;
  return runner;
}

}  // namespace zek::test

/*
 * Shows a dialog in its SDL window, drawing the controls with ImGui in the classic look and
 * feeding input back as window messages. The constructor picks a font and measures it, which gives
 * the base units that turn template coordinates into pixels. Run then owns the event loop: it
 * drains the queued events, draws one frame and repeats until dialog.ended is set. Drawing reads
 * the styles, texts and check states afresh each frame, so changes made by the dialog procedure
 * show up without any invalidation.
 */
#include "dialog_view.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <strings.h>

#include <cstring>
#include <string>

#include "dialog_keyboard.h"
#include "sdl_events.h"
#include "win32/sdl_window.h"

namespace zek::win32 {
namespace {

// Faces with the metrics of the classic dialog fonts, tried when the
// template's face is not installed.
constexpr const char* kFallbackFaces[] = {"Liberation Sans", "DejaVu Sans"};
constexpr int kScreenDpi = 96;

// Colours of a classic dialog.
constexpr ImU32 kFace = IM_COL32(212, 208, 200, 255);
constexpr ImU32 kText = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kGreyText = IM_COL32(128, 128, 128, 255);
constexpr ImU32 kShadow = IM_COL32(128, 128, 128, 255);
constexpr ImU32 kLight = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kDark = IM_COL32(64, 64, 64, 255);
constexpr ImU32 kWell = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kPressedWell = IM_COL32(212, 208, 200, 255);

bool IsScalableFile(const std::string& path) {
  // Judged by the last extension alone, ignoring case: "Sans.TTF" passes, while "font.pcf.gz" is
  // seen as "gz" and refused.
  const auto dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == "ttf" || ext == "otf" || ext == "ttc";
}

// The file fontconfig picks for the family, in a format ImGui reads; with
// `exact`, only when the face is of that family.
std::string FontFile(const char* family, bool exact) {
  std::string path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!pattern) return path;
  // Fontconfig expects both substitutions to be applied to a pattern before it is matched.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    FcChar8* matched = nullptr;
    // FcFontMatch returns the nearest face even when the family is not installed, so only
    // comparing the names tells a real hit from a substitute. A hit under another family name
    // counts as a substitute.
    const bool sameFamily = FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch &&
                            strcasecmp(reinterpret_cast<char*>(matched), family) == 0;
    // The returned strings belong to the match, so the path is copied before the match is
    // destroyed.
    if ((sameFamily || !exact) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      path = reinterpret_cast<char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return IsScalableFile(path) ? path : std::string();
}

float ToFloat(LONG v) { return static_cast<float>(v); }

struct PixelRect {
  ImVec2 min, max;
};

// The rectangle is relative to the dialog's client area and is recomputed at each call, not
// stored.
PixelRect Pixels(const DialogBaseUnits& units, const DialogControl& control) {
  const RECT r = units.ToPixels(control.rect);
  return {ImVec2(ToFloat(r.left), ToFloat(r.top)), ImVec2(ToFloat(r.right), ToFloat(r.bottom))};
}

// b is exclusive: the right and bottom lines lie one pixel inside it. They are drawn second and so
// own the corners they share with the other two.
void Bevel(ImDrawList* draw, ImVec2 a, ImVec2 b, ImU32 topLeft, ImU32 bottomRight) {
  draw->AddLine(ImVec2(a.x, a.y), ImVec2(b.x - 1, a.y), topLeft);
  draw->AddLine(ImVec2(a.x, a.y), ImVec2(a.x, b.y - 1), topLeft);
  draw->AddLine(ImVec2(a.x, b.y - 1), ImVec2(b.x, b.y - 1), bottomRight);
  draw->AddLine(ImVec2(b.x - 1, a.y), ImVec2(b.x - 1, b.y), bottomRight);
}

// Dotted outline made of single filled pixels, every second one, with b exclusive as in Bevel.
void FocusRect(ImDrawList* draw, ImVec2 a, ImVec2 b) {
  for (float x = a.x; x < b.x; x += 2) {
    draw->AddRectFilled(ImVec2(x, a.y), ImVec2(x + 1, a.y + 1), kText);
    draw->AddRectFilled(ImVec2(x, b.y - 1), ImVec2(x + 1, b.y), kText);
  }
  for (float y = a.y; y < b.y; y += 2) {
    draw->AddRectFilled(ImVec2(a.x, y), ImVec2(a.x + 1, y + 1), kText);
    draw->AddRectFilled(ImVec2(b.x - 1, y), ImVec2(b.x, y + 1), kText);
  }
}

}  // namespace

DialogView::DialogView(const DialogTemplate& layout) {
  IMGUI_CHECKVERSION();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // The point size as Windows sizes it: the character height at 96 dots per
  // inch, plus the internal leading of the face (about a fifth).
  const int pointSize = layout.pointSize > 0 ? layout.pointSize : 8;
  // For 8 points: 8 * 96 / 72 is 10.67, times 1.2 is 12.8, rounded to 13 pixels.
  const float cellPixels = std::round(float(pointSize * kScreenDpi) / 72.0f * 1.2f);
  std::vector<std::string> families;
  if (!layout.faceName.empty()) families.push_back(layout.faceName);
  families.insert(families.end(), std::begin(kFallbackFaces), std::end(kFallbackFaces));
  FcInit();
  for (std::size_t i = 0; i < families.size() && !font_; ++i) {
    // All but the last family must match by name. The last is taken loosely, so whatever scalable
    // face fontconfig considers closest is used before giving up.
    const std::string file = FontFile(families[i].c_str(), /*exact=*/i + 1 < families.size());
    if (!file.empty()) font_ = io.Fonts->AddFontFromFileTTF(file.c_str(), cellPixels);
  }
  // ImGui's built-in font is the last resort, so font_ is set from here on.
  if (!font_) font_ = io.Fonts->AddFontDefault();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the glyphs, so they can be measured
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The average over the 52 letters, rounded: a total width of 312 pixels gives 6. Control
  // positions and sizes scale with this number.
  units_.x = int(std::lround(TextWidth(alphabet) / 52.0f));
  units_.y = int(std::lround(font_->FontSize));
  ImGui::SetCurrentContext(previous ? previous : context_);
}

DialogView::~DialogView() {
  // The current context must not be left pointing at the one destroyed next.
  if (ImGui::GetCurrentContext() == context_) ImGui::SetCurrentContext(nullptr);
  ImGui::DestroyContext(context_);
}

float DialogView::TextWidth(const std::string& text) const {
  // The huge limit and the zero wrap width make this the width of the unwrapped text.
  return font_->CalcTextSizeA(font_->FontSize, 1e9f, 0.0f, text.c_str()).x;
}

float LabelExtent(const DialogView& view, ControlKind kind, const std::string& text) {
  // The character height stands in for the box, which is drawn smaller but with a wider gap. At 13
  // pixels, 13 + 2 equals the drawn 11 + 4, so the extent ends where the label does.
  const float box = float(view.BaseUnits().y);
  switch (kind) {
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton:
      return box + 2.0f + view.TextWidth(text);  // the box, a gap, the label
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
      return view.TextWidth(text) + 6.0f;  // the bevels and the focus frame
    default:
      return view.TextWidth(text);
  }
}

// False means that the dialog was not shown and no event was handled, with SDL's error text set in
// the no-display case. True means that the loop ran until dialog.ended was set; the result itself
// is in the dialog.
bool DialogView::Run(Dialog& dialog) {
  SDL_Window* window = ZekWindowFromHandle(dialog.handle);
  if (!window) return false;
  // Without a display SDL falls back to drivers that show nothing and take no
  // input; a dialog there could never be answered.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    SDL_SetError("no display to show it on");
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GLContext gl = SDL_GL_CreateContext(window);
  if (!gl) return false;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  // The backends keep their data in the current ImGui context, so this one has to be current
  // before they are initialised and until they are shut down.
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDL2_InitForOpenGL(window, gl);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  ShowWindow(dialog.handle, SW_SHOW);
  SDL_RaiseWindow(window);
  const Uint32 windowId = SDL_GetWindowID(window);

  while (!dialog.ended) {
    SDL_Event event;
    // The wait is limited to 100 ms, so frames keep coming without input and a change of state
    // made elsewhere appears soon. Once one event has arrived, the rest are polled without
    // waiting, and a burst of mouse moves costs a single frame.
    bool any = SDL_WaitEventTimeout(&event, 100) == 1;
    for (; any && !dialog.ended; any = SDL_PollEvent(&event) == 1) {
      // The dialog is modal: every key pressed while it runs is its own, even
      // before SDL has seen its window take the keyboard focus.
      const bool ours = event.type == SDL_KEYDOWN ||
                        (event.type == SDL_WINDOWEVENT && event.window.windowID == windowId);
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && ours && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
        // Closing is only a request: the loop goes on until something sets dialog.ended, so a
        // dialog procedure can refuse. A quit of the whole application is treated the same way.
        SendMessageA(dialog.handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (event.type == SDL_KEYDOWN && ours) {
        MSG key{dialog.handle, WM_KEYDOWN, VirtualKeyFromSdl(event.key.keysym.sym), 1, event.key.timestamp, POINT{}};
        IsDialogMessageA(dialog.handle, &key);
      } else if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP && event.type != SDL_TEXTINPUT) {
        ImGui_ImplSDL2_ProcessEvent(&event);  // the mouse; the keyboard is the dialog's
      }
    }
    if (!dialog.ended && FindDialog(dialog.handle)) DrawFrame(dialog);
  }

  // Teardown runs in reverse: the renderer frees its objects while the GL context is still
  // current, then the caller's ImGui context returns, and the GL context goes last.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::SetCurrentContext(previous);
  SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_DeleteContext(gl);
  return true;
}

void DialogView::DrawFrame(Dialog& dialog) {
  SDL_Window* window = ZekWindowFromHandle(dialog.handle);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  // The ImGui window sits at the origin, which makes window and screen coordinates equal.
  // DrawControl depends on that: it uses the same rectangle for SetCursorPos, which is relative to
  // the window, and for the draw list, which is absolute.
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, kFace);
  ImGui::Begin("dialog", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoBringToFrontOnFocus);
  // DrawControl can send a click whose handler ends the dialog, so that is tested again before
  // each control. The frame is still completed below, since Begin needs its End and NewFrame its
  // Render.
  for (std::size_t i = 0; i < dialog.controls.size() && FindDialog(dialog.handle) && !dialog.ended; ++i)
    if (IsControlVisible(dialog.controls[i])) DrawControl(dialog, i);
  ImGui::End();
  // The pops must match the pushes above: one colour and two style variables.
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(2);
  ImGui::Render();
  int w = 0, h = 0;
  // On high-density displays the drawable has more pixels than the window has units, and
  // glViewport needs the pixels.
  SDL_GL_GetDrawableSize(window, &w, &h);
  glViewport(0, 0, w, h);
  glClearColor(212 / 255.0f, 208 / 255.0f, 200 / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  SDL_GL_SwapWindow(window);
}

void DialogView::DrawControl(Dialog& dialog, std::size_t index) {
  DialogControl& control = dialog.controls[index];
  const PixelRect r = Pixels(units_, control);
  const bool enabled = IsControlEnabled(control);
  const bool focused = dialog.focus == int(index);
  // Longer texts are cut to 255 bytes and the terminator.
  char label[256];
  GetWindowTextA(control.handle, label, sizeof label);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImU32 text = enabled ? kText : kGreyText;
  const float lineHeight = font_->FontSize;
  const ImVec2 size(r.max.x - r.min.x, r.max.y - r.min.y);

  // Every button below uses the same "##control" label; the index on the ID stack is what tells
  // them apart.
  ImGui::PushID(int(index));
  ImGui::SetCursorPos(r.min);
  bool clicked = false, held = false;
  if (IsButtonKind(control.kind)) {
    // Check boxes and radio buttons take clicks on their label too, which may
    // run past the control's rectangle: every label is drawn whole.
    const float width = std::max(size.x, LabelExtent(*this, control.kind, label));
    // The button is submitted even when disabled and only its result is masked, so a disabled
    // control still covers its area.
    clicked = ImGui::InvisibleButton("##control", ImVec2(width, size.y)) && enabled;
    // Both tests are needed: dragging the pointer off a pressed button lets it spring back up, and
    // returning presses it again.
    held = ImGui::IsItemActive() && ImGui::IsItemHovered() && enabled;
  }
  switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
      const bool isDefault = control.kind == ControlKind::DefaultPushButton;
      ImVec2 a = r.min, b = r.max;
      // The default button's black outline takes the outer pixel, so the bevel moves in by one on
      // each side.
      if (isDefault) {
        draw->AddRect(a, b, kText);
        a = ImVec2(a.x + 1, a.y + 1), b = ImVec2(b.x - 1, b.y - 1);
      }
      if (held) {
        draw->AddRect(a, b, kShadow);
      } else {
        Bevel(draw, a, b, kLight, kDark);
        Bevel(draw, ImVec2(a.x + 1, a.y + 1), ImVec2(b.x - 1, b.y - 1), kFace, kShadow);
      }
      const float w = TextWidth(label);
      // Flooring keeps the text on whole pixels: a button from 10 to 85 with a 40-pixel label
      // gives 27.5, so 27. A held button moves its label one pixel right and down.
      const ImVec2 at(std::floor((r.min.x + r.max.x - w) / 2) + (held ? 1 : 0),
                      std::floor((r.min.y + r.max.y - lineHeight) / 2) + (held ? 1 : 0));
      draw->AddText(font_, lineHeight, at, text, label);
      if (focused) FocusRect(draw, ImVec2(at.x - 2, at.y), ImVec2(at.x + w + 2, at.y + lineHeight));
      break;
    }
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton: {
      const float box = std::floor(lineHeight * 0.85f);
      // Centred on the control's height and not on its top: from 20 to 33 with an 11-pixel box,
      // the box starts at 21.
      const ImVec2 a(r.min.x, std::floor((r.min.y + r.max.y - box) / 2));
      const ImVec2 b(a.x + box, a.y + box);
      const ImU32 well = held || !enabled ? kPressedWell : kWell;
      if (IsRadioKind(control.kind)) {
        const ImVec2 c((a.x + b.x) / 2, (a.y + b.y) / 2);
        draw->AddCircleFilled(c, box / 2, well, 16);
        draw->AddCircle(c, box / 2, kShadow, 16);
        if (control.check) draw->AddCircleFilled(c, box / 5, text, 12);
      } else {
        draw->AddRectFilled(a, b, well);
        Bevel(draw, a, b, kShadow, kLight);
        // Any nonzero state draws the same tick, so the third state of a three-state box looks
        // like a checked one.
        if (control.check) {
          // The corners of the tick are fractions of the box, so it scales with the font.
          const ImVec2 p1(a.x + box * 0.22f, a.y + box * 0.5f), p2(a.x + box * 0.42f, a.y + box * 0.72f),
              p3(a.x + box * 0.8f, a.y + box * 0.26f);
          draw->AddPolyline(std::array{p1, p2, p3}.data(), 3, text, 0, 1.8f);
        }
      }
      const ImVec2 at(b.x + 4, std::floor((r.min.y + r.max.y - lineHeight) / 2));
      draw->AddText(font_, lineHeight, at, text, label);
      if (focused) FocusRect(draw, ImVec2(at.x - 1, at.y), ImVec2(at.x + TextWidth(label) + 2, at.y + lineHeight));
      break;
    }
    case ControlKind::GroupBox: {
      // The frame's top edge runs through the middle of the title line, not along the top of the
      // rectangle.
      const float mid = r.min.y + std::floor(lineHeight / 2);
      const float labelStart = r.min.x + 6, labelEnd = labelStart + TextWidth(label) + 4;
      const ImVec2 a(r.min.x, mid), b(r.max.x, r.max.y);
      Bevel(draw, a, b, kShadow, kLight);
      // The same bevel one pixel further in with the colours swapped makes the frame look like a
      // groove.
      Bevel(draw, ImVec2(a.x + 1, a.y + 1), ImVec2(b.x - 1, b.y - 1), kLight, kShadow);
      // Order matters here: the face colour erases the frame behind the title, and the title is
      // drawn over the gap.
      draw->AddRectFilled(ImVec2(labelStart, r.min.y), ImVec2(labelEnd, mid + 2), kFace);
      draw->AddText(font_, lineHeight, ImVec2(labelStart + 2, r.min.y), text, label);
      break;
    }
    default:
      // Kinds without a drawing of their own show just their text, unwrapped, from the top left
      // corner.
      draw->AddText(font_, lineHeight, r.min, text, label);
      break;
  }
  ImGui::PopID();
  // The click is sent after PopID, with the ID stack balanced, because the handler can run
  // arbitrary dialog code. The focus moves first so that the handler sees it, and neither control
  // nor index is used after the message.
  if (clicked) {
    if (CanFocus(dialog, index)) dialog.focus = int(index);
    SendMessageA(control.handle, BM_CLICK, 0, 0);
  }
}

}  // namespace zek::win32

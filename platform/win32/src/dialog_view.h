// How a dialog looks and takes input: its font, which sets the size of a
// dialog unit, and the modal loop that draws the controls with Dear ImGui in
// the dialog's SDL window and turns SDL's keyboard and mouse events into the
// dialog's keys and clicks.
#pragma once

#include "dialog_state.h"

struct ImGuiContext;
struct ImFont;

namespace zek::win32 {

class DialogView {
 public:
  // Loads the template's font (its face through fontconfig, a metric-
  // compatible one when the face is not installed) at its point size.
  explicit DialogView(const DialogTemplate& layout);
  ~DialogView();
  DialogView(const DialogView&) = delete;
  DialogView& operator=(const DialogView&) = delete;

  const DialogBaseUnits& BaseUnits() const { return units_; }
  // The width in pixels of a text in the dialog font.
  float TextWidth(const std::string& text) const;

  // Shows the dialog and runs it until it ends; false when it cannot be shown.
  bool Run(Dialog& dialog);

 private:
  void DrawFrame(Dialog& dialog);
  void DrawControl(Dialog& dialog, std::size_t index);

  ImGuiContext* context_ = nullptr;
  ImFont* font_ = nullptr;
  DialogBaseUnits units_;
};

// The space a control's label takes beside its box (check boxes and radio
// buttons) or inside it (push buttons), in pixels.
float LabelExtent(const DialogView& view, ControlKind kind, const std::string& text);

}  // namespace zek::win32

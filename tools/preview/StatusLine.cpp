/*
 * Builds the status text from the clock's state and a frame rate passed in, keeping nothing
 * between calls. The names come from the spans active at the clock's time, folded where neighbours
 * repeat.
 */
#include "tools/preview/StatusLine.h"

#include <cstdio>

namespace preview {

namespace {

// Text past 63 characters is cut off; `b` goes unused by formats with one number.
std::string Format(const char* format, double a, double b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Names in timeline order, repeats counted: "t_credits, t_creds_text1 x3".
std::string Names(const std::vector<const Span*>& spans) {
  std::string names;
  for (std::size_t i = 0; i < spans.size();) {
    // Counts only neighbouring repeats: a, a, b, a becomes "a x2, b, a".
    std::size_t same = i + 1;
    while (same < spans.size() && spans[same]->name == spans[i]->name) ++same;
    if (!names.empty()) names += ", ";
    names += spans[i]->name;
    if (same - i > 1) names += " x" + std::to_string(same - i);
    i = same;
  }
  return names.empty() ? "(nothing)" : names;
}

}  // namespace

std::string StatusText(const PreviewClock& clock, double framesPerSecond) {
  std::string text = Format("%.2f s  ", clock.TimeMs() / 1000.0);
  text += clock.Paused() ? "paused  " : "playing  ";
  // A speed of 0.25 reads x1/4.
  text += clock.Speed() >= 1 ? Format("x%g", clock.Speed()) : Format("x1/%g", 1 / clock.Speed());
  if (const Span* loop = clock.Loop())
    text += "  loop " + loop->name + Format(" %.1f-%.1f s", loop->startMs / 1000.0, loop->endMs / 1000.0);
  text += "  |  " + Names(clock.ActiveAt(clock.TimeMs())) + "  |  " + Format("%.1f fps", framesPerSecond);
  return text;
}

}  // namespace preview

#include "content/gfx/Pictures.h"

#include <algorithm>
#include <cmath>

namespace gfx {
namespace {

// Full-screen pictures are drawn on a 4:3 canvas and stored square (power-of-two); the
// screen quad stretches them back to 4:3.
constexpr int kCanvasWidth = 1600, kCanvasHeight = 1200, kScreenSize = 1024;
// Text pictures are drawn at four times their size and reduced, for smooth edges.
constexpr int kTextScale = 4;

constexpr Rgba kWhite = {1, 1, 1, 1};
const Rgba kTeal = Colour(0.55f, 0.86f, 0.95f);

// Reproducible positions and sizes for scattered lights.
class Scatter {
 public:
  explicit Scatter(std::uint32_t seed) : state_(seed) {}
  float Next(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / 16777216.0f;
  }

 private:
  std::uint32_t state_;
};

// A line of text with a soft shadow beneath it, as a transparent layer.
struct TextStyle {
  const Font* font;
  float size, tracking;
  Rgba colour;
  float shadowOpacity = 0.7f, shadowBlur = 2.5f, shadowOffset = 1.5f;  // at 1x
};

// Draws `text` into `layer` at 1x coordinates (left, baseline); shrinks it to `maxWidth`.
void Text(Image& layer, const std::string& text, float left, float baseline, TextStyle style,
          float maxWidth, float scale) {
  const float natural = style.font->Measure(text, style.size * scale, style.tracking * scale) / scale;
  if (natural > maxWidth) {
    style.size *= maxWidth / natural;
    style.tracking *= maxWidth / natural;
  }
  Image glyphs(layer.width(), layer.height());
  style.font->Draw(glyphs, text, left * scale, baseline * scale, style.size * scale, style.colour,
                   style.tracking * scale);
  if (style.shadowOpacity > 0.0f) {
    Image shadow(layer.width(), layer.height());
    const int offset = static_cast<int>(style.shadowOffset * scale);
    for (int y = 0; y < glyphs.height(); ++y)
      for (int x = 0; x < glyphs.width(); ++x)
        shadow.at(x, y) = {0, 0, 0, glyphs.at(x, y).a * style.shadowOpacity};
    Blur(shadow, static_cast<int>(style.shadowBlur * scale));
    Over(layer, shadow, offset, offset);
  }
  Over(layer, glyphs, 0, 0);
}

float Centred(const Font& font, const std::string& text, float size, float tracking, float width) {
  return (width - font.Measure(text, size, tracking)) * 0.5f;
}

// One intro line: crisp on a 512x64 picture, its text no wider than 396 pixels so that it
// starts and ends just outside the screen.
Image IntroLine(const Fonts& f, const std::string& text) {
  Image layer(512 * kTextScale, 64 * kTextScale);
  Text(layer, text, 4, 44, {&f.regular, 36, 1.5f, kWhite}, 392, kTextScale);
  return Resample(layer, 512, 64);
}

// Its faster companion on 1024x64: larger, widely spaced, pale and soft, like an afterimage.
Image IntroEcho(const Fonts& f, const std::string& text) {
  Image layer(1024 * kTextScale, 64 * kTextScale);
  TextStyle style{&f.bold, 46, 14, Colour(0.7f, 0.9f, 1.0f, 0.55f)};
  style.shadowOpacity = 0.0f;
  Text(layer, text, 8, 50, style, 960, kTextScale);
  Blur(layer, kTextScale * 2);
  return Resample(layer, 1024, 64);
}

// A credit: the role in small capitals with a rule beside it, the name beneath, on 512x128.
Image Credit(const Fonts& f, const std::string& role, const std::string& name) {
  Image layer(512 * kTextScale, 128 * kTextScale);
  TextStyle label{&f.narrowBold, 21, 5, kTeal};
  Text(layer, role, 6, 42, label, 300, kTextScale);
  const float ruleStart = 14 + f.narrowBold.Measure(role, 21 * kTextScale, 5 * kTextScale) / kTextScale;
  Image rule(layer.width(), layer.height());
  for (int y = 35 * kTextScale; y < 37 * kTextScale; ++y)
    for (int x = static_cast<int>(ruleStart * kTextScale); x < 390 * kTextScale; ++x) {
      const float fade = 1.0f - static_cast<float>(x - ruleStart * kTextScale) / ((390 - ruleStart) * kTextScale);
      rule.at(x, y) = Colour(0.55f, 0.86f, 0.95f, 0.8f * fade);
    }
  Over(layer, rule, 0, 0);
  Text(layer, name, 4, 92, {&f.bold, 46, 1, kWhite}, 392, kTextScale);
  return Resample(layer, 512, 128);
}

Image ToScreen(const Image& canvas) { return Resample(canvas, kScreenSize, kScreenSize); }

Image Loading(const Fonts& f) {
  Image c(kCanvasWidth, kCanvasHeight);
  VerticalGradient(c, {Colour(0.02f, 0.03f, 0.07f), Colour(0.03f, 0.07f, 0.12f), Colour(0.01f, 0.02f, 0.04f)});
  AddGlow(c, 800, 560, 380, Colour(0.05f, 0.17f, 0.22f));
  AddStreak(c, 790, 650, 800, 1.6f, Colour(0.3f, 0.65f, 0.75f, 0.6f));
  AddStreak(c, 790, 500, 800, 14.0f, Colour(0.04f, 0.1f, 0.12f));
  const std::string title = "Quelmara", year = "2oo2";
  Image letters(kCanvasWidth, kCanvasHeight);
  Text(letters, title, Centred(f.bold, title, 200, 8, kCanvasWidth), 640,
       {&f.bold, 200, 8, Colour(0.93f, 0.97f, 1.0f), 0.6f, 10, 6}, 1400, 1);
  // A teal halo behind the title: a blurred copy of its letters, added as light.
  Image halo = letters;
  Blur(halo, 22);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const float a = halo.at(x, y).a * 0.55f;
      c.at(x, y).r += 0.1f * a, c.at(x, y).g += 0.45f * a, c.at(x, y).b += 0.55f * a;
    }
  Over(c, letters, 0, 0);
  Image second(kCanvasWidth, kCanvasHeight);
  Text(second, year, Centred(f.regular, year, 96, 40, kCanvasWidth) + 20, 770,
       {&f.regular, 96, 40, Colour(1.0f, 0.72f, 0.38f), 0.5f, 6, 4}, 1400, 1);
  Over(c, second, 0, 0);
  Image footer(kCanvasWidth, kCanvasHeight);
  const std::string loading = "LOADING";
  Text(footer, loading, Centred(f.narrowBold, loading, 30, 14, kCanvasWidth) + 7, 1090,
       {&f.narrowBold, 30, 14, Colour(0.55f, 0.68f, 0.78f), 0.0f}, 1400, 1);
  Over(c, footer, 0, 0);
  return ToScreen(c);
}

// Warm light leaking in from two corners.
Image Overlay1(const Fonts&) {
  Image c(800, 600, Colour(0, 0, 0));
  AddGlow(c, 40, 30, 210, Colour(0.32f, 0.17f, 0.06f));
  AddGlow(c, 150, 90, 120, Colour(0.16f, 0.11f, 0.05f));
  for (int i = 0; i < 6; ++i)  // a ray from the top-left corner towards the centre
    AddGlow(c, 60.0f + i * 70.0f, 45.0f + i * 50.0f, 60.0f + i * 12.0f,
            Colour(0.16f, 0.1f, 0.05f, 1.0f - i * 0.14f));
  AddGlow(c, 770, 575, 240, Colour(0.36f, 0.15f, 0.07f));
  AddGlow(c, 400, 300, 330, Colour(0.05f, 0.035f, 0.025f));
  return Resample(c, 512, 512);
}

// A cool lens flare across the middle and out-of-focus specks.
Image Overlay2(const Fonts&) {
  Image c(800, 600, Colour(0, 0, 0));
  Scatter scatter(0x0E1A2u);
  for (int i = 0; i < 26; ++i) {
    const float x = scatter.Next(0, 800), y = scatter.Next(0, 600), r = scatter.Next(10, 48);
    const float hue = scatter.Next(0, 1);
    AddDisc(c, x, y, r, r * 0.25f + 2.0f,
            Colour(0.15f + 0.25f * hue, 0.35f, 0.6f - 0.15f * hue, scatter.Next(0.06f, 0.18f)));
  }
  Blur(c, 2);
  AddStreak(c, 300, 360, 400, 26.0f, Colour(0.05f, 0.12f, 0.22f));
  AddStreak(c, 300, 520, 400, 2.5f, Colour(0.35f, 0.6f, 0.9f));
  AddGlow(c, 400, 300, 34, Colour(0.45f, 0.65f, 0.9f));
  AddGlow(c, 400, 300, 120, Colour(0.08f, 0.14f, 0.25f));
  return Resample(c, 512, 512);
}

// Frame for the tree: dark bars top and bottom with lit inner edges, a vignette, and a
// transparent middle through which the scene shows.
Image TreeMask(const Fonts& f) {
  Image c(kCanvasWidth, kCanvasHeight);
  constexpr float kBar = 150.0f, kFeather = 26.0f;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const float edge = std::min(y + 0.5f, c.height() - y - 0.5f);
      const float bar = std::clamp((kBar - edge) / kFeather + 0.5f, 0.0f, 1.0f);
      const float dx = (x + 0.5f) / c.width() - 0.5f, dy = (y + 0.5f) / c.height() - 0.5f;
      const float vignette = std::clamp((std::sqrt(dx * dx + dy * dy) - 0.3f) * 1.8f, 0.0f, 0.6f);
      const float a = bar + (1.0f - bar) * vignette;
      c.at(x, y) = Colour(0.01f * bar, 0.02f * bar, 0.04f * bar, a);
    }
  Image lines(kCanvasWidth, kCanvasHeight);
  AddStreak(lines, kBar, 560, 800, 1.3f, Colour(0.35f, 0.8f, 0.9f, 0.9f));
  AddStreak(lines, kCanvasHeight - kBar, 560, 800, 1.3f, Colour(0.35f, 0.8f, 0.9f, 0.9f));
  Over(c, lines, 0, 0);
  Image caption(kCanvasWidth, kCanvasHeight);
  const std::string name = "QUELMARA 2OO2";
  const float width = f.narrowBold.Measure(name, 26, 9);
  Text(caption, name, 1440 - width, 1118, {&f.narrowBold, 26, 9, Colour(0.45f, 0.62f, 0.7f), 0.0f}, 800, 1);
  Over(c, caption, 0, 0);
  return ToScreen(c);
}

// Night over a calm sea: the credits' background, darkest where the names pass.
Image CreditsBackground(const Fonts&) {
  Image c(kCanvasWidth, kCanvasHeight);
  VerticalGradient(c, {Colour(0.06f, 0.04f, 0.13f), Colour(0.04f, 0.09f, 0.17f),
                       Colour(0.03f, 0.12f, 0.16f), Colour(0.01f, 0.03f, 0.05f), Colour(0.005f, 0.01f, 0.02f)});
  Image specks(kCanvasWidth, kCanvasHeight);
  Scatter scatter(0xC4ED17u);
  for (int i = 0; i < 42; ++i) {
    const float x = scatter.Next(0, kCanvasWidth), y = scatter.Next(40, 720), r = scatter.Next(18, 90);
    const float warm = scatter.Next(0, 1) > 0.8f ? 1.0f : 0.0f;
    const Rgba colour = warm ? Colour(0.5f, 0.32f, 0.15f, scatter.Next(0.05f, 0.1f))
                             : Colour(0.2f, 0.45f + scatter.Next(0, 0.2f), 0.6f, scatter.Next(0.04f, 0.11f));
    AddDisc(specks, x, y, r, r * 0.2f + 2.0f, colour);
  }
  Blur(specks, 3);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const Rgba& s = specks.at(x, y);
      c.at(x, y).r += s.r, c.at(x, y).g += s.g, c.at(x, y).b += s.b;
    }
  AddGlow(c, 800, 780, 420, Colour(0.04f, 0.1f, 0.12f));
  AddStreak(c, 780, 700, 800, 24.0f, Colour(0.06f, 0.16f, 0.2f));
  AddStreak(c, 780, 760, 800, 1.4f, Colour(0.35f, 0.7f, 0.8f, 0.7f));
  for (int i = 0; i < 18; ++i)  // glints on the water below the horizon
    AddStreak(c, scatter.Next(800, 1000), scatter.Next(30, 140), scatter.Next(300, 1300), 1.0f,
              Colour(0.2f, 0.4f, 0.45f, scatter.Next(0.1f, 0.3f)));
  return ToScreen(c);
}

}  // namespace

Fonts::Fonts(const std::string& directory)
    : regular(directory + "/LiberationSans-Regular.ttf"),
      bold(directory + "/LiberationSans-Bold.ttf"),
      narrowBold(directory + "/LiberationSansNarrow-Bold.ttf") {}

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = {
      {"gfx/loading.jpg", kScreenSize, kScreenSize, false, Loading},
      {"gfx/overlay1.jpg", 512, 512, false, Overlay1},
      {"gfx/overlay2.jpg", 512, 512, false, Overlay2},
      {"gfx/imgMask.tga", kScreenSize, kScreenSize, true, TreeMask},
      {"gfx/img2.jpg", kScreenSize, kScreenSize, false, CreditsBackground},
      {"gfx/intro_text1.tga", 512, 64, true, [](const Fonts& f) { return IntroLine(f, "zek proudly presents"); }},
      {"gfx/intro_text1b.tga", 1024, 64, true, [](const Fonts& f) { return IntroEcho(f, "zek proudly presents"); }},
      {"gfx/intro_text2.tga", 512, 64, true, [](const Fonts& f) { return IntroLine(f, "through brine and light"); }},
      {"gfx/intro_text2b.tga", 1024, 64, true, [](const Fonts& f) { return IntroEcho(f, "brine and light"); }},
      {"gfx/intro_text3.tga", 512, 64, true, [](const Fonts& f) { return IntroLine(f, "quelmara 2oo2"); }},
      {"gfx/intro_text3b.tga", 1024, 64, true, [](const Fonts& f) { return IntroEcho(f, "quelmara 2oo2"); }},
      {"gfx/creds_gfx.tga", 512, 128, true, [](const Fonts& f) { return Credit(f, "GRAPHICS", "Tamsin Vell"); }},
      {"gfx/creds_music.tga", 512, 128, true, [](const Fonts& f) { return Credit(f, "MUSIC", "Orvandel"); }},
      {"gfx/creds_code.tga", 512, 128, true, [](const Fonts& f) { return Credit(f, "CODE", "Jorik Haldane"); }},
  };
  return pictures;
}

}  // namespace gfx

/*
 * Describes the whole show in constant tables and hands it to the demo manager. RegisterSceneFiles
 * files the 3D scenes under their parts' names. RunTimelineScript adds overlays and renderers
 * first, then walks kTransitions, where MakeTransition builds each object and the renderers and
 * overlays are attached to it by name. Compile-time checks tie the table to the part clocks in
 * sdk/ShowTempo.h, so the start times cannot be changed in one place alone.
 */
#include "host/TimelineScript.h"

#include <memory>
#include <string>
#include <string_view>

#include "host/DemoManager.h"
#include "renderers/ColorRenderer.h"
#include "renderers/PartRenderer.h"
#include "renderers/PictureOverlay.h"
#include "renderers/PictureRenderer.h"
#include "renderers/ZoomBlurRenderer.h"
#include "sdk/ResourceRegistry.h"
#include "sdk/ShowTempo.h"
#include "transitions/CrossFadeTransition.h"
#include "transitions/LayeredTransition.h"
#include "transitions/SingleTransition.h"
#include "transitions/TextLayer.h"

namespace {

struct SceneFile {
  const char* part;
  const char* file;
};
// e_intro is the one part in kPartRenderers that has no scene file.
constexpr SceneFile kSceneFiles[] = {
    {"e_blob1", "3d\\etst2.zt3"},  {"e_land1", "3d\\land1.zt3"},       {"e_greets", "3d\\greets2.zt3"},
    {"e_drev", "3d\\drev.zt3"},    {"e_blob2", "3d\\etst3.zt3"},       {"e_creds", "3d\\creds_part.zt3"},
    {"e_btest", "3d\\btest.zt3"},  {"e_endcloth", "3d\\endcloth.zt3"},
};

enum class Kind { kSingle, kFade, kLayered, kText };

struct Attachment {
  const char* renderer;
  bool clearTarget;
  bool clearDepth;
};

// The credits' keys run from 3 to 35 although their layers start at 128000 ms, so these are not
// timeline seconds.
struct PositionKey {
  float seconds, x, y;
};
struct OpacityKey {
  float seconds, opacity;
};

// A text layer's picture and keys; positions are the picture's top-left
// corner on the virtual 640 x 480 screen.
struct TextKeys {
  const char* picture;
  PositionKey positions[2];
  OpacityKey opacities[3];
  // Number of keys in use. The third slot of a two-key text is all zeros and would become a key at
  // second 0 with opacity 0 if it were handed on.
  int opacityCount;
};

struct TransitionEntry {
  Kind kind;
  const char* name;
  DWORD startMs, endMs;
  Attachment renderers[2];
  // Tells how many of the two slots are filled. An unused slot has a null name, which must not be
  // compared or attached.
  int rendererCount;
  bool overlays;  // both overlay pictures, p_overlay1 then p_overlay2
  // Must be set for kText, where MakeTransition follows it without a test; null for the other
  // kinds.
  const TextKeys* text;
};

// The b picture covers 1960 units in 7 seconds, 280 a second, with its opacity keys at the two
// ends. kIntro1 covers 1040, about 149 a second, and keeps full opacity until second 5. The next
// pair repeats this 7 seconds later, starting at 8 where this one ends.
constexpr TextKeys kIntro1b = {"gfx/intro_text1b.tga", {{1.0f, -1000, 400}, {8.0f, 960, 400}}, {{1.0f, 1.0f}, {8.0f, 0.0f}}, 2};
constexpr TextKeys kIntro1 = {"gfx/intro_text1.tga", {{1.0f, -400, 400}, {8.0f, 640, 400}}, {{1.0f, 1.0f}, {5.0f, 1.0f}, {8.0f, 0.0f}}, 3};
constexpr TextKeys kIntro2b = {"gfx/intro_text2b.tga", {{8.0f, -1000, 400}, {15.0f, 960, 400}}, {{8.0f, 1.0f}, {15.0f, 0.0f}}, 2};
constexpr TextKeys kIntro2 = {"gfx/intro_text2.tga", {{8.0f, -400, 400}, {15.0f, 640, 400}}, {{8.0f, 1.0f}, {12.0f, 1.0f}, {15.0f, 0.0f}}, 3};
constexpr TextKeys kIntro3b = {"gfx/intro_text3b.tga", {{15.0f, -1000, 400}, {22.0f, 960, 400}}, {{15.0f, 1.0f}, {22.0f, 0.0f}}, 2};
constexpr TextKeys kIntro3 = {"gfx/intro_text3.tga", {{15.0f, -400, 400}, {22.0f, 640, 400}}, {{15.0f, 1.0f}, {19.0f, 1.0f}, {22.0f, 0.0f}}, 3};
// Each credits picture takes 10 seconds for 1040 units, 104 a second, with full opacity for 7
// seconds and none after 3 more. The next one starts a second after that.
constexpr TextKeys kCredsGfx = {"gfx/creds_gfx.tga", {{3.0f, -400, 350}, {13.0f, 640, 350}}, {{3.0f, 1.0f}, {10.0f, 1.0f}, {13.0f, 0.0f}}, 3};
constexpr TextKeys kCredsMusic = {"gfx/creds_music.tga", {{14.0f, -400, 350}, {24.0f, 640, 350}}, {{14.0f, 1.0f}, {21.0f, 1.0f}, {24.0f, 0.0f}}, 3};
constexpr TextKeys kCredsCode = {"gfx/creds_code.tga", {{25.0f, -400, 350}, {35.0f, 640, 350}}, {{25.0f, 1.0f}, {32.0f, 1.0f}, {35.0f, 0.0f}}, 3};

// Entries go to the demo manager in this order. Spans include both ends, so t_intro and
// t_intro_to_blob share the time 22500, and some overlap for longer: t_land1 starts together with
// the fade into it, at 45000. In the layered entries the second renderer leaves the colour target
// uncleared, which keeps the first one's picture, but clears depth.
constexpr TransitionEntry kTransitions[] = {
    {Kind::kSingle, "t_intro", 0, 22500, {{"r_intro", true, true}}, 1, true, nullptr},
    {Kind::kText, "t_intro_text1", 0, 22500, {}, 0, false, &kIntro1b},
    {Kind::kText, "t_intro_text1", 0, 22500, {}, 0, false, &kIntro1},
    {Kind::kText, "t_intro_text1", 0, 22500, {}, 0, false, &kIntro2b},
    {Kind::kText, "t_intro_text1", 0, 22500, {}, 0, false, &kIntro2},
    {Kind::kText, "t_intro_text1", 0, 22500, {}, 0, false, &kIntro3b},
    {Kind::kText, "t_intro_text1", 0, 22500, {}, 0, false, &kIntro3},
    {Kind::kFade, "t_intro_to_blob", 22500, 23500, {{"r_intro", true, true}, {"r_blob1", true, true}}, 2, true, nullptr},
    {Kind::kSingle, "t_blob1", 23500, 45000, {{"r_blob1", true, true}}, 1, true, nullptr},
    {Kind::kFade, "t_blob_to_land", 45000, 46000, {{"r_blob1", true, true}, {"r_land1", true, true}}, 2, true, nullptr},
    {Kind::kSingle, "t_land1", 45000, 53000, {{"r_land1", true, true}}, 1, true, nullptr},
    {Kind::kFade, "t_land1_to_black", 53000, 53500, {{"r_land1", true, true}, {"r_black", true, true}}, 2, true, nullptr},
    {Kind::kFade, "t_black_to_greets", 53500, 54000, {{"r_black", true, true}, {"r_greets", true, true}}, 2, true, nullptr},
    {Kind::kSingle, "t_greets", 54000, 83000, {{"r_greets", true, true}}, 1, true, nullptr},
    {Kind::kFade, "t_greets_to_white", 83000, 83500, {{"r_greets", true, true}, {"r_white", true, true}}, 2, true, nullptr},
    {Kind::kFade, "t_greets_to_white", 83500, 84000, {{"r_white", true, true}, {"r_drev_background", true, true}}, 2, true, nullptr},
    {Kind::kLayered, "t_drev", 84000, 105000, {{"r_drev", true, true}, {"r_drev_background", false, true}}, 2, true, nullptr},
    {Kind::kFade, "t_drev_to_blob2", 105000, 106000, {{"r_drev_background", true, true}, {"r_blob2", true, true}}, 2, true, nullptr},
    {Kind::kSingle, "t_blob2", 106000, 126000, {{"r_blob2", true, true}}, 1, true, nullptr},
    {Kind::kFade, "t_blob2_to_credits", 126000, 127000, {{"r_blob2", true, true}, {"r_creds_background", true, true}}, 2, true, nullptr},
    {Kind::kLayered, "t_credits", 127000, 161300, {{"r_creds_background", true, true}, {"r_creds", false, true}}, 2, true, nullptr},
    {Kind::kText, "t_creds_text1", 128000, 161300, {}, 0, false, &kCredsGfx},
    {Kind::kText, "t_creds_text1", 128000, 161300, {}, 0, false, &kCredsMusic},
    {Kind::kText, "t_creds_text1", 128000, 161100, {}, 0, false, &kCredsCode},
    {Kind::kSingle, "t_btest", 161100, 188000, {{"r_btest", true, true}}, 1, true, nullptr},
    {Kind::kFade, "t_blob2_to_credits", 188000, 191000, {{"r_btest", true, true}, {"r_endcloth", true, true}}, 2, true, nullptr},
    {Kind::kSingle, "t_btest", 191000, 199000, {{"r_endcloth", true, true}}, 1, false, nullptr},
    {Kind::kFade, "t_blob2_to_credits", 199000, 201000, {{"r_endcloth", true, true}, {"r_black", true, true}}, 2, false, nullptr},
};
static_assert(sizeof(kTransitions) / sizeof(kTransitions[0]) == 28);

// The earliest start of a transition that draws with the renderer.
constexpr DWORD FirstUseMs(std::string_view renderer) {
  DWORD first = ~DWORD{0};
  for (const TransitionEntry& entry : kTransitions)
    for (int i = 0; i < entry.rendererCount; ++i)
      if (renderer == entry.renderers[i].renderer && entry.startMs < first) first = entry.startMs;
  return first;
}

// The parts find their place on the music's grid from where the timeline
// first uses them; the two tables must agree.
struct PartRendererName {
  const char* renderer;
  const char* part;
};
constexpr PartRendererName kPartRenderers[] = {
    {"r_intro", "e_intro"}, {"r_blob1", "e_blob1"}, {"r_land1", "e_land1"},   {"r_greets", "e_greets"},
    {"r_drev", "e_drev"},   {"r_blob2", "e_blob2"}, {"r_creds", "e_creds"},   {"r_btest", "e_btest"},
    {"r_endcloth", "e_endcloth"},
};
// Evaluated by the compiler, so moving a part's first entry means changing kPartClocks as well.
constexpr bool PartClocksMatchTimeline() {
  for (const PartRendererName& pair : kPartRenderers)
    if (FirstUseMs(pair.renderer) != tempo::FindPartClock(pair.part).startMs) return false;
  // The loop cannot notice a clock that has no row here; comparing the counts does.
  return std::size(kPartRenderers) == std::size(tempo::kPartClocks);
}
static_assert(PartClocksMatchTimeline(), "sdk/ShowTempo.h: kPartClocks disagrees with the timeline");

// FinalizeRenderer takes no argument, so it is called directly after each addition, before another
// renderer is added.
void AddRenderer(std::unique_ptr<CRenderer> renderer) {
  g_demoManager.AddRenderer(std::move(renderer));
  g_demoManager.FinalizeRenderer();
}

// Transitions refer to renderers by these names, so each name used in kTransitions needs a line
// here.
void AddRenderers() {
  AddRenderer(std::make_unique<CPartRenderer>("r_intro", "e_intro"));
  AddRenderer(std::make_unique<CPartRenderer>("r_blob1", "e_blob1"));
  AddRenderer(std::make_unique<CPartRenderer>("r_land1", "e_land1"));
  AddRenderer(std::make_unique<CPartRenderer>("r_greets", "e_greets"));
  AddRenderer(std::make_unique<CColorRenderer>("r_black", 0x000000u));
  AddRenderer(std::make_unique<CColorRenderer>("r_white", 0xFFFFFFu));
  AddRenderer(std::make_unique<CPartRenderer>("r_creds", "e_creds"));
  AddRenderer(std::make_unique<CPictureRenderer>("r_drev_background", "gfx/imgMask.tga"));
  AddRenderer(std::make_unique<CZoomBlurRenderer>("r_drev", "e_drev", 10, 0, 1000.0f, 0.2f, false, 0));
  AddRenderer(std::make_unique<CZoomBlurRenderer>("r_blob2", "e_blob2", 10, 106000, 1000.0f, 0.2f, true, 6000));
  AddRenderer(std::make_unique<CPictureRenderer>("r_creds_background", "gfx/img2.jpg"));
  AddRenderer(std::make_unique<CPartRenderer>("r_btest", "e_btest"));
  AddRenderer(std::make_unique<CPartRenderer>("r_endcloth", "e_endcloth"));
}

// Builds the object without renderers or overlays, which RunTimelineScript attaches afterwards; a
// text layer gets its keys here.
std::unique_ptr<CTransition> MakeTransition(const TransitionEntry& entry) {
  switch (entry.kind) {
    case Kind::kSingle:
      return std::make_unique<CSingleTransition>(entry.name, entry.startMs, entry.endMs);
    case Kind::kFade:
      return std::make_unique<CCrossFadeTransition>(entry.name, entry.startMs, entry.endMs);
    case Kind::kLayered:
      return std::make_unique<CLayeredTransition>(entry.name, entry.startMs, entry.endMs);
    case Kind::kText: {
      auto layer = std::make_unique<CTextLayer>(entry.name, entry.startMs, entry.endMs, entry.text->picture);
      for (const PositionKey& key : entry.text->positions) layer->addPositionKey(key.seconds, D3DXVECTOR2(key.x, key.y));
      // Passes on only the filled keys: two for kIntro1b, three for kIntro1.
      for (int i = 0; i < entry.text->opacityCount; ++i)
        layer->addOpacityKey(entry.text->opacities[i].seconds, entry.text->opacities[i].opacity);
      return layer;
    }
  }
  // Reached only with a value outside the enumeration, as the four kinds return above.
  return nullptr;
}

}  // namespace

void RegisterSceneFiles(CResourceRegistry& registry) {
  for (const SceneFile& scene : kSceneFiles) registry.AddResource(scene.part, "scene", scene.file, false);
}

void RunTimelineScript() {
  // Overlays and renderers go in first because the transitions attach them by name.
  g_demoManager.AddOverlay(std::make_unique<CPictureOverlay>("p_overlay1", "gfx\\overlay1.jpg", 10, 20, 300.0f, 0));
  g_demoManager.AddOverlay(std::make_unique<CPictureOverlay>("p_overlay2", "gfx\\overlay2.jpg", 50, 60, 300.0f, 0));
  AddRenderers();
  for (const TransitionEntry& entry : kTransitions) {
    // The attach calls below name no transition, so they belong between this call and
    // FinalizeTransition.
    g_demoManager.AddTransition(MakeTransition(entry));
    for (int i = 0; i < entry.rendererCount; ++i)
      g_demoManager.AttachRenderer(entry.renderers[i].renderer, entry.renderers[i].clearTarget,
                                   entry.renderers[i].clearDepth);
    if (entry.overlays) {
      g_demoManager.AttachOverlay("p_overlay1");
      g_demoManager.AttachOverlay("p_overlay2");
    }
    g_demoManager.FinalizeTransition();
  }
}

// The device manager on a made-up Direct3D: enumeration, mode and behaviour
// choice, device text, fallbacks, messages, full screen and closing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/D3DHandler.h"
#include "graphics/tests/FakeDirect3D.h"

namespace {

// Reached through a global because CreateFake is a plain function without an argument for it. A
// test with a fake of its own points this at it, and the next SetUp points it back.
FakeDirect3D* g_fake = nullptr;
// An SDK version other than Direct3D 8's 220 gets null, as a mismatch does from the real creation
// function.
IDirect3D8* CreateFake(UINT sdkVersion) { return sdkVersion == 220 ? g_fake : nullptr; }
IDirect3D8* CreateNothing(UINT) { return nullptr; }

struct Box {
  std::string text;
  std::string caption;
  UINT type;
};
std::vector<Box> g_boxes;
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  g_boxes.push_back(Box{text, caption, type});
  return IDOK;
}

std::vector<UINT> g_windowMessages;
// Logs each message, then lets Windows handle it; for WM_CLOSE the default is to destroy the
// window.
LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_windowMessages.push_back(message);
  return DefWindowProcA(window, message, wParam, lParam);
}

// The structure wants the refresh rate before the format, the reverse of the arguments here.
D3DDISPLAYMODE Mode(UINT width, UINT height, D3DFORMAT format, UINT refresh = 60) {
  return D3DDISPLAYMODE{width, height, refresh, format};
}

// The tails that ShowError appends to its sentence: this one for a switch to the reference device,
// the next for a fatal error.
constexpr const char* kReferenceLine =
    "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\n"
    "Direct3D feature set, but runs very slowly.";
constexpr const char* kExitLine = "\n\nThis sample will now exit.";

// One handler on one fake per test, with three X8R8G8B8 modes to start from. handler_ exists
// before SetUp runs but is not opened there, so a test can still change fake_ or the handler's
// options until it calls Create.
class D3DHandlerTest : public testing::Test {
 protected:
  void SetUp() override {
    g_fake = &fake_;
    g_boxes.clear();
    g_windowMessages.clear();
    ZekSetMessageBoxHook(RecordBox);
    fake_.adapters[0].modes = {Mode(640, 480, D3DFMT_X8R8G8B8), Mode(800, 600, D3DFMT_X8R8G8B8),
                               Mode(1024, 768, D3DFMT_X8R8G8B8)};
    handler_->createDirect3D = CreateFake;
    handler_->allowPureDevice = false;  // as the host sets it
  }
  void TearDown() override {
    // The handler does not destroy its window, so this does, before the handler goes. A test may
    // have emptied handler_ already, and IsWindow is false for a null handle or a window already
    // closed.
    if (handler_ && IsWindow(handler_->window)) DestroyWindow(handler_->window);
    handler_.reset();
    ZekSetMessageBoxHook(nullptr);
  }
  HRESULT Create(UINT width, UINT height, bool fullScreen = false) {
    return handler_->Create(nullptr, TestWindowProc, width, height, fullScreen);
  }
  const DeviceEntry& Device(UINT adapter = 0, UINT device = 0) {
    return handler_->adapters[adapter].devices[device];
  }
  const ModeEntry& FullScreenMode() {
    const DeviceEntry& device = Device(handler_->currentAdapter,
                                       handler_->adapters[handler_->currentAdapter].currentDevice);
    return device.modes[device.currentMode];
  }

  // Declared before handler_ and so destroyed after it, because the handler releases interfaces
  // that live in the fake.
  FakeDirect3D fake_;
  std::unique_ptr<CD3DHandler> handler_ = std::make_unique<CD3DHandler>();
};

// Eight modes become five: 320x240 and 640x350 are dropped, and the two 800x600 entries that
// differ in refresh rate alone fold into one. 640x350 goes for its height, since 640x480 stays.
// The result runs by falling format number (X1R5G5B5 is 24, R5G6B5 23, X8R8G8B8 22) and then by
// growing size, whatever the adapter's order.
TEST_F(D3DHandlerTest, ModesAreFilteredFoldedAndSortedByFormatThenSize) {
  fake_.adapters[0].modes = {
      Mode(1024, 768, D3DFMT_X8R8G8B8), Mode(800, 600, D3DFMT_R5G6B5),
      Mode(320, 240, D3DFMT_X8R8G8B8),  Mode(640, 350, D3DFMT_X8R8G8B8),
      Mode(800, 600, D3DFMT_X8R8G8B8, 60), Mode(800, 600, D3DFMT_X8R8G8B8, 75),
      Mode(640, 480, D3DFMT_X1R5G5B5),  Mode(640, 480, D3DFMT_X8R8G8B8),
  };
  ASSERT_EQ(Create(640, 480), S_OK);
  const DeviceEntry& hal = Device();
  const struct { UINT width, height; D3DFORMAT format; } expected[] = {
      {640, 480, D3DFMT_X1R5G5B5}, {800, 600, D3DFMT_R5G6B5},   {640, 480, D3DFMT_X8R8G8B8},
      {800, 600, D3DFMT_X8R8G8B8}, {1024, 768, D3DFMT_X8R8G8B8},
  };
  ASSERT_EQ(hal.numModes, std::size(expected));
  for (UINT i = 0; i < hal.numModes; ++i) {
    EXPECT_EQ(hal.modes[i].width, expected[i].width) << i;
    EXPECT_EQ(hal.modes[i].height, expected[i].height) << i;
    EXPECT_EQ(hal.modes[i].format, expected[i].format) << i;
  }
}

// Among several modes of the requested size a true-colour one beats the 16-bit ones. In the first
// case the sorted list is X1R5G5B5, R5G6B5, then the 1024x768 mode, so the last of the size is
// R5G6B5. In the third, X8R8G8B8 (22) sorts before A8R8G8B8 (21) and is kept although the adapter
// lists it second.
TEST_F(D3DHandlerTest, FullScreenModeOfTheRequestedSize) {
  struct Case {
    const char* name;
    std::vector<D3DDISPLAYMODE> modes;
    UINT expectedWidth, expectedHeight;
    D3DFORMAT expectedFormat;
  };
  const Case cases[] = {
      {"only 16-bit modes of the size: the last in sorted order",
       {Mode(800, 600, D3DFMT_R5G6B5), Mode(800, 600, D3DFMT_X1R5G5B5),
        Mode(1024, 768, D3DFMT_X8R8G8B8)},
       800, 600, D3DFMT_R5G6B5},
      {"a true-colour mode of the size wins over 16-bit ones",
       {Mode(800, 600, D3DFMT_X8R8G8B8), Mode(800, 600, D3DFMT_R5G6B5)},
       800, 600, D3DFMT_X8R8G8B8},
      {"the first true-colour mode of the size is kept",
       {Mode(800, 600, D3DFMT_A8R8G8B8), Mode(800, 600, D3DFMT_X8R8G8B8)},
       800, 600, D3DFMT_X8R8G8B8},
      {"no mode of the size: the first of the sorted list",
       {Mode(1024, 768, D3DFMT_X8R8G8B8), Mode(640, 480, D3DFMT_R5G6B5)},
       640, 480, D3DFMT_R5G6B5},
  };
  for (const Case& c : cases) {
    FakeDirect3D fake;
    fake.adapters[0].modes = c.modes;
    g_fake = &fake;
    CD3DHandler handler;
    handler.createDirect3D = CreateFake;
    // Even a windowed Create sets currentMode, so the choice can be read without opening a
    // full-screen device.
    ASSERT_EQ(handler.Create(nullptr, TestWindowProc, 800, 600, false), S_OK) << c.name;
    const DeviceEntry& hal = handler.adapters[0].devices[0];
    const ModeEntry& mode = hal.modes[hal.currentMode];
    EXPECT_EQ(mode.width, c.expectedWidth) << c.name;
    EXPECT_EQ(mode.height, c.expectedHeight) << c.name;
    EXPECT_EQ(mode.format, c.expectedFormat) << c.name;
    DestroyWindow(handler.window);
  }
}

// Hardware vertex processing needs three things at once: the transform-and-light cap,
// allowHardwareVertexProcessing and a vertex shader version of at least 0xFFFE0100; 0xFFFE00FF,
// one below, gets software processing. The pure device also needs its own cap and allowPureDevice.
TEST_F(D3DHandlerTest, BehaviourAndDeviceTextFollowTheCaps) {
  const std::string longName(120, 'x');
  struct Case {
    DWORD devCaps;
    DWORD vertexShaderVersion;
    bool allowPure;
    bool allowHardware;
    std::string description;
    DWORD expectedBehavior;
    std::string expectedText;
  };
  const DWORD hwTnl = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  const DWORD pure = D3DDEVCAPS_PUREDEVICE;
  const Case cases[] = {
      {hwTnl | pure, kVertexShader11, false, true, "Mesa llvmpipe",
       D3DCREATE_HARDWARE_VERTEXPROCESSING, "HAL (hw vp): Mesa llvmpipe"},
      {hwTnl | pure, kVertexShader11, true, true, "GPU",
       D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE, "HAL (pure hw vp): GPU"},
      {hwTnl, 0xFFFE0100u, false, true, "vs 1.0", D3DCREATE_HARDWARE_VERTEXPROCESSING,
       "HAL (hw vp): vs 1.0"},
      {hwTnl, 0xFFFE00FFu, false, true, "old card", D3DCREATE_SOFTWARE_VERTEXPROCESSING,
       "HAL (sw vp): old card"},
      {0, kVertexShader11, false, true, "no tnl", D3DCREATE_SOFTWARE_VERTEXPROCESSING,
       "HAL (sw vp): no tnl"},
      {hwTnl, kVertexShader11, false, false, "hw off", D3DCREATE_SOFTWARE_VERTEXPROCESSING,
       "HAL (sw vp): hw off"},
      {hwTnl, kVertexShader11, false, true, longName, D3DCREATE_HARDWARE_VERTEXPROCESSING,
       ("HAL (hw vp): " + longName).substr(0, kDeviceTextSize - 1)},
  };
  for (const Case& c : cases) {
    FakeDirect3D fake;
    fake.adapters[0].modes = {Mode(640, 480, D3DFMT_X8R8G8B8)};
    fake.adapters[0].halCaps = MakeCaps(c.devCaps, c.vertexShaderVersion);
    fake.adapters[0].description = c.description;
    g_fake = &fake;
    CD3DHandler handler;
    handler.createDirect3D = CreateFake;
    handler.allowPureDevice = c.allowPure;
    handler.allowHardwareVertexProcessing = c.allowHardware;
    ASSERT_EQ(handler.Create(nullptr, TestWindowProc, 640, 480, false), S_OK);
    ASSERT_EQ(fake.creations.size(), 1u);
    // The multithreading flag is passed to CreateDevice but is not kept in createFlags.
    EXPECT_EQ(fake.creations[0].behavior, c.expectedBehavior | D3DCREATE_MULTITHREADED);
    EXPECT_EQ(handler.createFlags, c.expectedBehavior);
    // The text is cut to kDeviceTextSize - 1 characters, which leaves room for the closing zero.
    // With the prefix of 13 characters the long name would come to 133.
    EXPECT_EQ(std::string(handler.GetDeviceText()), c.expectedText);
    DestroyWindow(handler.window);
  }
}

// Formats are tried in the handler's order, not the adapter's: for 16 depth bits and no stencil
// D16 wins although D32 is listed first. A format must meet both minimums, so for 16 and 1 D16
// fails on stencil, D15S1 fails on depth, and D24S8 is left. More bits than asked for are
// accepted.
TEST_F(D3DHandlerTest, DepthFormatIsTheFirstQualifyingCandidate) {
  struct Case {
    UINT minDepth, minStencil;
    bool useDepth;
    std::vector<D3DFORMAT> supported;
    D3DFORMAT expected;  // D3DFMT_UNKNOWN with a depth buffer: no usable device
  };
  const Case cases[] = {
      {24, 8, true, {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8}, D3DFMT_D24S8},
      {16, 0, true, {D3DFMT_D32, D3DFMT_D16, D3DFMT_D24S8}, D3DFMT_D16},
      {16, 1, true, {D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24S8}, D3DFMT_D24S8},
      {24, 0, true, {D3DFMT_D32, D3DFMT_D24S8}, D3DFMT_D24S8},
      {24, 8, false, {}, D3DFMT_UNKNOWN},
      {24, 8, true, {D3DFMT_D16, D3DFMT_D24X8}, D3DFMT_UNKNOWN},
  };
  for (const Case& c : cases) {
    FakeDirect3D fake;
    fake.adapters[0].modes = {Mode(640, 480, D3DFMT_X8R8G8B8)};
    fake.adapters[0].depthFormats = c.supported;
    g_fake = &fake;
    g_boxes.clear();
    CD3DHandler handler;
    handler.createDirect3D = CreateFake;
    handler.minDepthBits = c.minDepth;
    handler.minStencilBits = c.minStencil;
    handler.useDepthBuffer = c.useDepth;
    const HRESULT hr = handler.Create(nullptr, TestWindowProc, 640, 480, false);
    // Nothing qualifies, so no device is usable and Create fails with a fatal box. No window was
    // made, hence no DestroyWindow before the continue.
    if (c.useDepth && c.expected == D3DFMT_UNKNOWN) {
      EXPECT_EQ(hr, D3DHANDLER_ERR_NOCOMPATIBLEDEVICES);
      ASSERT_EQ(g_boxes.size(), 1u);
      EXPECT_EQ(g_boxes[0].text,
                std::string("Could not find any compatible Direct3D\ndevices.") + kExitLine);
      EXPECT_EQ(handler.window, nullptr) << "enumeration fails before the window exists";
      EXPECT_EQ(handler.direct3D, nullptr);
      continue;
    }
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(fake.creations[0].params.AutoDepthStencilFormat, c.expected);
    EXPECT_EQ(fake.creations[0].params.EnableAutoDepthStencil, c.useDepth ? TRUE : FALSE);
    DestroyWindow(handler.window);
  }
}

TEST_F(D3DHandlerTest, OpensWindowedWithTheClientAreaAsBackBuffer) {
  ASSERT_EQ(Create(640, 480), S_OK);
  EXPECT_TRUE(handler_->active);
  EXPECT_TRUE(handler_->ready);
  EXPECT_TRUE(handler_->windowed);
  EXPECT_EQ(handler_->creationWidth, 640u);
  EXPECT_EQ(handler_->creationHeight, 480u);
  EXPECT_EQ(handler_->focusWindow, handler_->window);
  EXPECT_EQ(handler_->windowStyle, 0x10CE0000u);
  char caption[64];
  GetWindowTextA(handler_->window, caption, sizeof caption);
  EXPECT_STREQ(caption, "Quelmara 2oo2");
  ASSERT_EQ(fake_.creations.size(), 1u);
  const CreateDeviceCall& call = fake_.creations[0];
  EXPECT_EQ(call.type, D3DDEVTYPE_HAL);
  EXPECT_EQ(call.focus, handler_->window);
  EXPECT_TRUE(call.params.Windowed);
  EXPECT_EQ(call.params.BackBufferCount, 2u);
  EXPECT_EQ(call.params.SwapEffect, D3DSWAPEFFECT_DISCARD);
  EXPECT_EQ(call.params.hDeviceWindow, handler_->window);
  // The window manager draws the frame outside our window, so the client
  // area, and with it the back buffer, has the requested size.
  EXPECT_EQ(call.params.BackBufferWidth, 640u);
  EXPECT_EQ(call.params.BackBufferHeight, 480u);
  EXPECT_EQ(call.params.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(handler_->backBufferDesc.Width, 640u);
  EXPECT_TRUE(g_boxes.empty());
}

// Two 800x600 modes are offered, and the true-colour one is taken. One creation and no reset show
// that the device opens straight into full screen instead of starting in a window.
TEST_F(D3DHandlerTest, OpensFullScreenAtOnceWithTheChosenMode) {
  fake_.adapters[0].modes.push_back(Mode(800, 600, D3DFMT_R5G6B5));
  ASSERT_EQ(Create(800, 600, true), S_OK);
  EXPECT_FALSE(handler_->windowed);
  EXPECT_TRUE(handler_->ready);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(handler_->window, GWL_STYLE)), 0x90080000u);
  ASSERT_EQ(fake_.creations.size(), 1u);
  const D3DPRESENT_PARAMETERS& params = fake_.creations[0].params;
  EXPECT_FALSE(params.Windowed);
  EXPECT_EQ(params.BackBufferWidth, 800u);
  EXPECT_EQ(params.BackBufferHeight, 600u);
  EXPECT_EQ(params.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(params.AutoDepthStencilFormat, D3DFMT_D24S8);
  EXPECT_TRUE(fake_.device.resets.empty());
  EXPECT_EQ(handler_->backBufferDesc.Width, 800u);
}

// A refused full-screen creation is tried again in a window, still on the HAL device. The window's
// style must change with it, and since the program can go on, no box is shown.
TEST_F(D3DHandlerTest, FullScreenThatWillNotOpenCarriesOnInAWindow) {
  fake_.fullScreenCreateResult = D3DERR_INVALIDCALL;
  ASSERT_EQ(Create(800, 600, true), S_OK);
  EXPECT_TRUE(handler_->windowed);
  EXPECT_TRUE(handler_->ready);
  ASSERT_EQ(fake_.creations.size(), 2u);
  EXPECT_FALSE(fake_.creations[0].params.Windowed);
  EXPECT_TRUE(fake_.creations[1].params.Windowed);
  EXPECT_EQ(fake_.creations[1].type, D3DDEVTYPE_HAL);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(handler_->window, GWL_STYLE)), 0x10CE0000u);
  EXPECT_TRUE(g_boxes.empty());  // no reference-device warning on the way
}

// The code returned is that of the second failure: full screen gave D3DERR_INVALIDCALL, the window
// D3DERR_OUTOFVIDEOMEMORY, and the last box names the latter.
TEST_F(D3DHandlerTest, FullScreenAndTheWindowBothFailingIsAFatalError) {
  fake_.fullScreenCreateResult = D3DERR_INVALIDCALL;
  fake_.halCreateResult = D3DERR_OUTOFVIDEOMEMORY;  // and no reference device
  EXPECT_EQ(Create(800, 600, true), D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(handler_->device, nullptr);
  EXPECT_FALSE(handler_->ready);
  EXPECT_FALSE(handler_->active);
  ASSERT_FALSE(g_boxes.empty());
  EXPECT_EQ(g_boxes.back().text, std::string("Not enough video memory.") + kExitLine);
  EXPECT_EQ(g_boxes.back().type, MB_ICONERROR);
  EXPECT_EQ(fake_.references, 0u);
}

// The HAL is passed over during selection, so the single creation is already for the reference
// device. Where a HAL exists but cannot serve the desktop, the text also points to the F2 list;
// without a HAL it does not.
TEST_F(D3DHandlerTest, ReferenceDeviceIsChosenWithAWarningThatSaysWhy) {
  struct Case {
    const char* name;
    bool hasHal;
    bool halRendersWindowed;
    std::vector<D3DFORMAT> halFormats;
    const char* expectedText;
  };
  const Case cases[] = {
      {"no HAL", false, true, {}, "No hardware-accelerated Direct3D devices\nwere found."},
      {"HAL cannot render windowed", true, false, {D3DFMT_X8R8G8B8},
       "Your Direct3D hardware accelerator cannot\nrender into a window.\n"
       "Press F2 while the app is running to see a\nlist of available devices and modes."},
      {"HAL lacks the desktop format", true, true, {D3DFMT_R5G6B5},
       "Your Direct3D hardware accelerator cannot\nrender into a window with the current\n"
       "desktop display settings.\n"
       "Press F2 while the app is running to see a\nlist of available devices and modes."},
  };
  for (const Case& c : cases) {
    FakeDirect3D fake;
    FakeAdapter& adapter = fake.adapters[0];
    adapter.modes = {Mode(640, 480, D3DFMT_X8R8G8B8), Mode(640, 480, D3DFMT_R5G6B5)};
    adapter.hasRef = true;
    adapter.hasHal = c.hasHal;
    adapter.halFormats = c.halFormats;
    adapter.halCaps = MakeCaps(D3DDEVCAPS_HWTRANSFORMANDLIGHT, kVertexShader11, c.halRendersWindowed);
    g_fake = &fake;
    g_boxes.clear();
    CD3DHandler handler;
    handler.createDirect3D = CreateFake;
    handler.allowPureDevice = false;
    ASSERT_EQ(handler.Create(nullptr, TestWindowProc, 640, 480, false), S_OK) << c.name;
    ASSERT_EQ(g_boxes.size(), 1u) << c.name;
    EXPECT_EQ(g_boxes[0].text, std::string(c.expectedText) + kReferenceLine) << c.name;
    EXPECT_EQ(g_boxes[0].type, MB_ICONWARNING) << c.name;
    EXPECT_EQ(g_boxes[0].caption, "Quelmara 2oo2");
    ASSERT_EQ(fake.creations.size(), 1u);
    EXPECT_EQ(fake.creations[0].type, D3DDEVTYPE_REF) << c.name;
    EXPECT_EQ(std::string(handler.GetDeviceText()), "REF (simulated hw vp)") << c.name;
    DestroyWindow(handler.window);
  }
}

// Here the HAL passes selection and fails at CreateDevice, so both creations are recorded and the
// warning carries the text of that failure. Create still returns S_OK, because a working fallback
// counts as success.
TEST_F(D3DHandlerTest, HalThatFailsToOpenFallsBackToTheReferenceDevice) {
  fake_.adapters[0].hasRef = true;
  fake_.halCreateResult = D3DERR_OUTOFVIDEOMEMORY;
  ASSERT_EQ(Create(640, 480), S_OK);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, std::string("Not enough video memory.") + kReferenceLine);
  ASSERT_EQ(fake_.creations.size(), 2u);
  EXPECT_EQ(fake_.creations[0].type, D3DDEVTYPE_HAL);
  EXPECT_EQ(fake_.creations[1].type, D3DDEVTYPE_REF);
  EXPECT_TRUE(handler_->active);
  EXPECT_NE(handler_->device, nullptr);
}

// The failed HAL gives two boxes: first a warning, then, as there is no reference device to open,
// the fatal one. Create returns the HAL's error, Direct3D is released, and the window receives
// WM_CLOSE.
TEST_F(D3DHandlerTest, FailuresShowOneFatalBoxAndCloseTheWindow) {
  fake_.halCreateResult = D3DERR_OUTOFVIDEOMEMORY;  // and no reference device
  EXPECT_EQ(Create(640, 480), D3DERR_OUTOFVIDEOMEMORY);
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_EQ(g_boxes[0].type, MB_ICONWARNING);
  EXPECT_EQ(g_boxes[1].text, std::string("Not enough video memory.") + kExitLine);
  EXPECT_EQ(g_boxes[1].type, MB_ICONERROR);
  EXPECT_EQ(handler_->direct3D, nullptr);
  EXPECT_EQ(fake_.references, 0u);
  EXPECT_NE(std::find(g_windowMessages.begin(), g_windowMessages.end(), WM_CLOSE),
            g_windowMessages.end());

  g_boxes.clear();
  CD3DHandler noDirect3D;
  noDirect3D.createDirect3D = CreateNothing;
  EXPECT_EQ(noDirect3D.Create(nullptr, TestWindowProc, 640, 480, false), D3DHANDLER_ERR_NODIRECT3D);
  ASSERT_EQ(g_boxes.size(), 1u);
  // Compares the first 40 characters, up to the 'w' that opens the second line.
  EXPECT_EQ(g_boxes[0].text.substr(0, 40), "Could not initialize Direct3D. You may\nw");
  EXPECT_EQ(g_boxes[0].caption, "Quelmara 2oo2");
}

// ShowError works before Create and hands back the code it was given, so a caller can return its
// result directly. The code picks the sentence, the kind picks tail and icon: fatal adds the exit
// line and shows the error icon, the switch adds the reference line, and kinds 0 and 3 add
// nothing. The last three show the warning icon.
TEST_F(D3DHandlerTest, ShowErrorKindsAndTexts) {
  struct Case {
    HRESULT code;
    int kind;
    std::string text;
    UINT icon;
  };
  const Case cases[] = {
      {E_OUTOFMEMORY, D3DHANDLER_MSG_FATAL, std::string("Not enough memory.") + kExitLine,
       MB_ICONERROR},
      {D3DHANDLER_ERR_RESETFAILED, D3DHANDLER_MSG_SWITCH_TO_REF,
       std::string("Could not reset the Direct3D device.") + kReferenceLine, MB_ICONWARNING},
      {D3DHANDLER_ERR_MEDIANOTFOUND, 0, "Could not load required media.", MB_ICONWARNING},
      {E_FAIL, 3,
       "Generic application error. Enable\ndebug output for detailed information.",
       MB_ICONWARNING},
  };
  for (const Case& c : cases) {
    g_boxes.clear();
    EXPECT_EQ(handler_->ShowError(c.code, c.kind), c.code);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, c.text);
    EXPECT_EQ(g_boxes[0].type, c.icon);
  }
}

// A Direct3D 8 device keeps a reference to each texture set on a stage, so the handler clears
// stages 0 to 7 as it closes; a texture left there would stay alive with the device.
TEST_F(D3DHandlerTest, ClosingClearsTexturesAndReleasesEverything) {
  ASSERT_EQ(Create(640, 480), S_OK);
  EXPECT_EQ(fake_.device.references, 1u);
  const HWND window = handler_->window;
  handler_.reset();
  DestroyWindow(window);  // the handler leaves its window to the program's end
  EXPECT_EQ(fake_.device.texturesCleared, (std::vector<DWORD>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(fake_.device.references, 0u);
  EXPECT_EQ(fake_.references, 0u);
}

// The time in milliseconds, moved by the test alone, so that no real waiting is needed.
DWORD g_now = 0;
DWORD FakeClock() { return g_now; }

TEST(D3DHandlerFrameCounterTest, RateIsRefreshedAfterMoreThanASecond) {
  ZekSetClockSource(FakeClock);
  CD3DHandler handler;
  g_now = 4000;  // the reference starts at 0 s: the first figure is 1 frame in 4 s
  handler.CountFrame();
  EXPECT_FLOAT_EQ(handler.fps, 0.25f);
  // 30 frames of 33 ms make 990 ms since the last refresh, just short of a second, so the old
  // figure must stand.
  for (int frame = 0; frame < 30; ++frame) {
    g_now += 33;
    handler.CountFrame();
  }
  EXPECT_FLOAT_EQ(handler.fps, 0.25f) << "not refreshed within the second";
  // 1100 ms after the refresh, the 30 frames above and this one give 31 / 1.1, about 28.18 frames
  // per second.
  g_now = 4000 + 1100;
  handler.CountFrame();
  EXPECT_NEAR(handler.fps, 31.0f / 1.1f, 0.01f);
  // The clock source is global and would otherwise stay in place for later tests.
  ZekSetClockSource(nullptr);
}

}  // namespace

// Timeline objects for tests: each records what is done to it in a shared log,
// under a label of its own (transition names may repeat).
#pragma once

#include <string>
#include <vector>

#include "host/TimelineObjects.h"

using EventLog = std::vector<std::string>;

// Logs every step, but only start goes on to the base class; the others answer by themselves. The
// log is held by reference and must outlive the object, whose destructor writes to it too.
class FakeTransition : public CTransition {
 public:
  FakeTransition(EventLog& log, std::string label, const std::string& name, DWORD start, DWORD end)
      : CTransition(name, start, end), label_(std::move(label)), log_(log) {}
  ~FakeTransition() override { log_.push_back("delete " + label_); }
  bool preinit() override {
    log_.push_back("preinit " + label_);
    return preinitResult;
  }
  // Logs before calling the base, so "start" comes ahead of anything the overlays log while they
  // are being prepared.
  bool start() override {
    log_.push_back("start " + label_);
    return CTransition::start();
  }
  bool update(DWORD timeMs) override {
    log_.push_back("update " + label_ + " " + std::to_string(timeMs));
    return true;
  }
  bool render() override {
    log_.push_back("render " + label_);
    return true;
  }
  bool finish() override {
    log_.push_back("finish " + label_);
    return true;
  }
  const std::string& label() const { return label_; }
  bool preinitResult = true;

 private:
  std::string label_;
  EventLog& log_;
};

// Logs under its name, having no separate label. Its preinit replaces the base's walk over the
// overlays, while deinit is inherited, so tests of deinit exercise the real code.
class FakeRenderer : public CRenderer {
 public:
  FakeRenderer(EventLog& log, const std::string& name) : CRenderer(name), log_(log) {}
  ~FakeRenderer() override { log_.push_back("delete " + name); }
  bool render(IDirect3DSurface8*, IDirect3DSurface8*, const D3DVIEWPORT8*) override { return true; }
  bool update(DWORD) override { return true; }
  // Goes straight to the base's once-only preparation, so prepare on this fake tests that code and
  // logs nothing itself.
  bool prepare() override { return PrepareOnce(); }
  bool preinit() override {
    log_.push_back("preinit " + name);
    return preinitResult;
  }
  bool preinitResult = true;

 private:
  EventLog& log_;
};

// The label, not the name, goes into the log, so several overlays can share a name and still be
// told apart. Results are public fields to be set before the call; a call is logged even when it
// is set to fail.
class FakeOverlay : public COverlay {
 public:
  FakeOverlay(EventLog& log, const std::string& name, std::string label)
      : COverlay(name), label_(std::move(label)), log_(log) {}
  ~FakeOverlay() override { log_.push_back("delete " + label_); }
  bool render(IDirect3DSurface8*, IDirect3DSurface8*, DWORD, DWORD) override { return true; }
  bool update(DWORD) override { return true; }
  bool prepare() override {
    log_.push_back("prepare " + label_);
    return prepareResult;
  }
  bool preinit() override {
    log_.push_back("preinit " + label_);
    return preinitResult;
  }
  bool prepareResult = true;
  bool preinitResult = true;

 private:
  std::string label_;
  EventLog& log_;
};

// Keeps counters in place of a log. Destroy does nothing, which lets tests create parts on the
// stack.
class FakePart final : public DemoPart {
 public:
  explicit FakePart(const char* name) : DemoPart(name) {}
  void Destroy() override {}
  bool init() override { return true; }
  bool update(std::int32_t timeMs) override {
    lastUpdate = timeMs;
    return true;
  }
  bool render() override { return renderResult; }
  bool deinit() override {
    ++deinitCalls;
    return deinitResult;
  }
  int deinitCalls = 0;
  bool deinitResult = true;
  bool renderResult = true;
  // -1 means that no update has arrived yet, since 0 is a valid time.
  std::int32_t lastUpdate = -1;
};

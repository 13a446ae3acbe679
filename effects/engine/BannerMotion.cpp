#include "effects/engine/BannerMotion.h"

#include <algorithm>
#include <cmath>

#include "sdk/ShowTempo.h"

namespace effects {
namespace {

constexpr float kStepSeconds = 1.0f / static_cast<float>(BannerMotion::kStepsPerSecond);
constexpr float kBarSeconds = static_cast<float>(tempo::kBeatSeconds * tempo::kBeatsPerBar);
// Where the next section, the fade to black, starts.
constexpr float kFadeSeconds = static_cast<float>(tempo::kSectionStarts[9] - tempo::kSectionStarts[8]);
static_assert(tempo::kSectionCount == 10, "the banner's section is the last but one");
constexpr int kBarGusts = 5;            // gusts on the first bar lines; the last one waits for the fade

// A gust rises in a tenth of a second and blows itself out over about a bar.
float GustShape(float since) {
  if (since < 0) return 0;
  return (1.0f - std::exp(-since * 10.0f)) * std::exp(-since * 1.3f);
}

}  // namespace

BannerMotion::BannerMotion(int columns, int rows, float width, float height, const BannerWeather& weather)
    : weather_(weather), cloth_(columns, rows, width, height), warmUp_([this] { WarmUp(); }) {}

BannerMotion::~BannerMotion() { WaitForWarmUp(); }

void BannerMotion::WarmUp() {
  const ClothWind opening = WindAt(0);
  const int warmUp = static_cast<int>(kWarmUpSeconds * kStepsPerSecond);
  for (int i = 0; i < warmUp; ++i) {
    ClothWind wind = opening;
    wind.time = (static_cast<float>(i - warmUp)) * kStepSeconds;
    cloth_.Step(kStepSeconds, wind);
  }
  checkpoints_.push_back(cloth_.Save());
}

ClothWind BannerMotion::WindAt(float seconds) const {
  const float t = std::max(seconds, 0.0f);
  // The mean wind eases from full to a breeze by the fade, then nearly stops.
  const float calm = std::clamp(t / kFadeSeconds, 0.0f, 1.0f);
  float speed = weather_.wind * (1.0f - 0.45f * calm * calm);
  if (t > kFadeSeconds) speed *= std::exp(-(t - kFadeSeconds) * 0.9f);
  float gusts = 0;
  for (int bar = 0; bar < kBarGusts; ++bar)
    gusts += GustShape(t - static_cast<float>(bar) * kBarSeconds) * (1.0f - 0.15f * static_cast<float>(bar));
  gusts += GustShape(t - kFadeSeconds) * 0.8f;
  speed += weather_.wind * weather_.gust * gusts;
  // The air comes mostly along the banner, a little from in front of it.
  return {{speed * 0.94f, speed * 0.05f, speed * 0.33f}, weather_.turbulence, t};
}

void BannerMotion::AdvanceTo(float seconds) {
  WaitForWarmUp();
  const float clamped = std::clamp(seconds, 0.0f, kLongestSeconds);
  const int target = static_cast<int>(std::floor(clamped * kStepsPerSecond + 1e-3f));
  if (target < steps_) {
    const std::size_t second = std::min(static_cast<std::size_t>(target / kStepsPerSecond), checkpoints_.size() - 1);
    cloth_.Restore(checkpoints_[second]);
    steps_ = static_cast<int>(second) * kStepsPerSecond;
  }
  for (; steps_ < target; ++steps_) {
    cloth_.Step(kStepSeconds, WindAt(static_cast<float>(steps_) * kStepSeconds));
    if ((steps_ + 1) % kStepsPerSecond == 0 && static_cast<std::size_t>((steps_ + 1) / kStepsPerSecond) == checkpoints_.size())
      checkpoints_.push_back(cloth_.Save());
  }
}

}  // namespace effects

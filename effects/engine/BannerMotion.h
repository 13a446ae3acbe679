// The banner's cloth over its section of the show: the wind's schedule
// (a steady wind that dies down, gusts on the bar lines, a last gust as the
// picture fades) and a fixed-step clock, so that the sheet at a given time is
// the same whether the show played up to it or started there.
#pragma once

#include <thread>
#include <vector>

#include "effects/engine/ClothSimulation.h"

namespace effects {

struct BannerWeather {
  float wind;        // mean wind speed at the section's start, world units per second
  float gust;        // a gust's extra speed over the mean, as a multiple of it
  float turbulence;  // 0..1, see ClothWind
};

class BannerMotion {
 public:
  static constexpr int kStepsPerSecond = 120;
  static constexpr float kWarmUpSeconds = 1.0f;
  static constexpr float kLongestSeconds = 60.0f;  // later times hold the last state

  // Builds the sheet and lets it fly for a while before the section starts,
  // on a thread of its own, so that the show goes on loading meanwhile; the
  // calls below wait for it.
  BannerMotion(int columns, int rows, float width, float height, const BannerWeather& weather);
  ~BannerMotion();
  BannerMotion(const BannerMotion&) = delete;
  BannerMotion& operator=(const BannerMotion&) = delete;

  // Brings the sheet to `seconds` into its section of the music. Earlier
  // times go back to the last whole second passed on the way (the sheet is
  // kept at each) and step forward from there, so scrubbing back is cheap.
  void AdvanceTo(float seconds);

  ClothWind WindAt(float seconds) const;
  const ClothSimulation& cloth() const {
    WaitForWarmUp();
    return cloth_;
  }
  // The sheet's columns, rows and particle indices, which flying leaves as
  // they are: no waiting.
  const ClothSimulation& shape() const { return cloth_; }

 private:
  void WarmUp();
  void WaitForWarmUp() const {
    if (warmUp_.joinable()) warmUp_.join();
  }

  BannerWeather weather_;
  ClothSimulation cloth_;
  std::vector<ClothSimulation::State> checkpoints_;  // the sheet at 0, 1, 2 ... seconds
  int steps_ = 0;                         // steps taken since the section's start
  mutable std::thread warmUp_;            // last, so that it starts when the rest is made
};

}  // namespace effects

// The banner's cloth over its section of the show: the wind's schedule
// (a steady wind that dies down, gusts on the bar lines, a last gust as the
// picture fades) and a fixed-step clock, so that the sheet at a given time is
// the same whether the show played up to it or started there.
#pragma once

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

  // Builds the sheet and lets it fly for a while before the section starts.
  BannerMotion(int columns, int rows, float width, float height, const BannerWeather& weather);

  // Brings the sheet to `seconds` into its section of the music (earlier times restart from
  // the warmed-up state and step forward again).
  void AdvanceTo(float seconds);

  ClothWind WindAt(float seconds) const;
  const ClothSimulation& cloth() const { return cloth_; }

 private:
  BannerWeather weather_;
  ClothSimulation cloth_;
  ClothSimulation start_;
  int steps_ = 0;  // steps taken since the section's start
};

}  // namespace effects

/*
 * Turns a score into one stereo mix. Buses pairs each event list with a voice and its mix
 * settings, and Mixdown renders every bus on its own thread into its own track, with low-cut and
 * ducking applied there. After all threads have joined, one thread sums the tracks into the dry
 * mix and two send buses, which feed the echo first and then the reverb. A fade closes the piece.
 */
#include "content/music/Mixdown.h"

#include <algorithm>
#include <functional>
#include <thread>

#include "content/music/Effects.h"

namespace brinefall {
namespace {

// Level of a track just after each kick: pulls the sustained parts out of the kick's way.
class Ducker {
 public:
  Ducker(const std::vector<Hit>& kicks, double depth) : depth_(depth) {
    for (const auto& k : kicks) times_.push_back(k.time);
    // The lookup is a binary search, so the times must be sorted even if the score lists its kicks
    // out of order.
    std::sort(times_.begin(), times_.end());
  }
  double operator()(double t) const {
    // Finds the last kick at or before t; before the first kick the gain stays at 1.
    auto it = std::upper_bound(times_.begin(), times_.end(), t);
    if (it == times_.begin()) return 1.0;
    const double since = t - *(it - 1);
    // The 4 ms ramp avoids a jump in level. With a depth of 0.5 the gain bottoms out near 0.52 and
    // then recovers over a few tenths of a second.
    const double dip = std::min(1.0, since / 0.004) * std::exp(-since / 0.11);
    return 1.0 - depth_ * dip;
  }

 private:
  std::vector<double> times_;
  double depth_;
};

struct Bus {
  const char* name;
  std::function<void(Stereo&)> render;
  double level, reverbSend, delaySend, duck;
  double lowCutHz = 0.0;  // leaves the low end to the kick and the bass
};

void LowCut(Stereo& track, double hz) {
  Svf left, right;
  left.Set(hz, 0.7);
  right.Set(hz, 0.7);
  for (std::size_t i = 0; i < track.frames(); ++i) {
    track.left[i] = static_cast<float>(left.Process(track.left[i]).high);
    track.right[i] = static_cast<float>(right.Process(track.right[i]).high);
  }
}

// Renders every `stride`-th event from `first`: heavy tracks are split over several workers.
template <typename Event, typename Voice>
std::function<void(Stereo&)> Play(const std::vector<Event>& events, Voice voice,
                                  std::size_t first = 0, std::size_t stride = 1) {
  // The event list is held by reference, so the score must outlive the returned function; the
  // voice is copied.
  return [&events, voice, first, stride](Stereo& out) {
    for (std::size_t i = first; i < events.size(); i += stride) voice(out, events[i]);
  };
}

std::vector<Bus> Buses(const Score& s) {
  std::vector<Bus> buses = {
      {"kick", Play(s.kick, Kick), 0.85, 0.0, 0.0, 0.0},
      {"snare", Play(s.snare, Snare), 0.7, 0.25, 0.0, 0.0},
      {"clap", Play(s.clap, Clap), 0.8, 0.35, 0.0, 0.0},
      {"closed hat", Play(s.closedHat, ClosedHat), 0.45, 0.05, 0.0, 0.0},
      {"open hat", Play(s.openHat, OpenHat), 0.35, 0.1, 0.0, 0.0},
      {"shaker", Play(s.shaker, Shaker), 0.3, 0.1, 0.0, 0.0},
      {"crash", Play(s.crash, Crash), 0.4, 0.2, 0.0, 0.0},
      {"riser", Play(s.riser, [](Stereo& o, const RiserHit& r) { Riser(o, r.hit, r.length); }),
       0.45, 0.4, 0.0, 0.0},
      {"sub drop", Play(s.subDrop, SubDrop), 0.8, 0.0, 0.0, 0.0},
      {"bass", Play(s.bass, Bass), 0.8, 0.0, 0.0, 0.5},
      {"pluck", Play(s.pluck, Pluck), 0.7, 0.3, 0.35, 0.35, 250.0},
      {"lead", Play(s.lead, Lead), 1.1, 0.35, 0.3, 0.15, 200.0},
  };
  // Worker w takes events w, w + 4, w + 8 and so on. The split buses need identical settings so
  // that their sum sounds like one track.
  constexpr std::size_t kPadWorkers = 4, kKeysWorkers = 2;
  for (std::size_t w = 0; w < kPadWorkers; ++w)
    buses.push_back({"pad", Play(s.pad, Pad, w, kPadWorkers), 0.55, 0.5, 0.0, 0.65, 180.0});
  for (std::size_t w = 0; w < kKeysWorkers; ++w)
    buses.push_back({"keys", Play(s.keys, Keys, w, kKeysWorkers), 0.6, 0.45, 0.3, 0.2, 150.0});
  return buses;
}

// Gentle fade to silence over the last chord's tail.
double FadeOut(double t, double from, double to) {
  if (t <= from) return 1.0;
  if (t >= to) return 0.0;
  return 0.5 + 0.5 * std::cos(kPi * (t - from) / (to - from));
}

}  // namespace

Stereo Mixdown(const Score& score) {
  const std::size_t frames = ToFrame(score.lengthSeconds);
  auto buses = Buses(score);
  std::vector<Stereo> tracks(buses.size());
  {
    // Leaving this block joins the threads, so no track is read before it is finished. Each worker
    // writes only to its own element.
    std::vector<std::jthread> workers;
    for (std::size_t b = 0; b < buses.size(); ++b)
      workers.emplace_back([&, b] {
        tracks[b] = Stereo(frames);
        buses[b].render(tracks[b]);
        if (buses[b].lowCutHz > 0.0) LowCut(tracks[b], buses[b].lowCutHz);
        if (buses[b].duck > 0.0) ApplyGain(tracks[b], Ducker(score.kick, buses[b].duck));
      });
  }
  Stereo mix(frames), reverbSend(frames), delaySend(frames);
  for (std::size_t b = 0; b < buses.size(); ++b) {
    MixInto(mix, tracks[b], buses[b].level);
    // Sends follow the bus level: the snare reaches the reverb at 0.7 * 0.25 = 0.175.
    MixInto(reverbSend, tracks[b], buses[b].level * buses[b].reverbSend);
    MixInto(delaySend, tracks[b], buses[b].level * buses[b].delaySend);
    // Releases the track as soon as it is mixed, to limit memory use.
    tracks[b] = Stereo();
  }
  Stereo echoes(frames), tail(frames);
  PingPongDelay(delaySend, echoes, 0.75 * kBeatSeconds, 0.45, 3500.0);
  MixInto(mix, echoes, 0.5);
  // The echoes also enter the reverb, so the delay must run first.
  MixInto(reverbSend, echoes, 0.3);
  Reverb(reverbSend, tail, 0.86, 0.35, 0.025);
  MixInto(mix, tail, 1.0);
  const double end = score.lengthSeconds;
  ApplyGain(mix, [end](double t) { return FadeOut(t, end - 1.6, end - 0.05); });
  return mix;
}

}  // namespace brinefall

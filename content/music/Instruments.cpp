/*
 * Synthesises drum hits, effects and pitched notes one sample at a time and adds each into a
 * stereo track that other events share. A voice sets up its own phases, filters and envelopes,
 * then passes a lambda to ForEachFrame, which clips the event at the end of the track and supplies
 * the time since the onset. The purely noise-based drums only choose settings for NoiseBurst,
 * whose random streams SeedFor derives from the hit time, so a render can be repeated exactly.
 * Nothing is kept between calls, but within one call the oscillators, filters and envelopes must
 * advance exactly once per frame.
 */
#include "content/music/Instruments.h"

#include <algorithm>

namespace brinefall {
namespace {

// A different but reproducible noise stream for every hit.
std::uint32_t SeedFor(double time, std::uint32_t salt) {
  // The time is cut to a whole frame before hashing, so two hits in the same frame with the same
  // salt get the same noise. It must not be negative, because the cast to unsigned would then be
  // undefined.
  auto x = static_cast<std::uint32_t>(time * kSampleRate) * 2654435761u ^ salt * 40503u;
  x ^= x >> 15;
  return x * 2246822519u + 1u;
}

// Calls body(i, t) for every frame of an event from its start for `duration` seconds.
template <typename Body>
void ForEachFrame(const Stereo& out, double start, double duration, Body body) {
  const std::size_t first = ToFrame(start);
  // An event that starts at or after the end of the track leaves an empty range, and a long tail
  // is simply cut there.
  const std::size_t last = std::min(out.frames(), ToFrame(start + duration));
  // t counts from the first whole frame and not from the exact start, so it is exactly 0 on the
  // first call.
  for (std::size_t i = first; i < last; ++i) body(i, static_cast<double>(i - first) / kSampleRate);
}

// Short fade-in that keeps percussive onsets free of clicks.
double Onset(double t) { return std::min(1.0, t / 0.0015); }

// Noise through a band-pass, decaying exponentially: the core of most drums.
void NoiseBurst(Stereo& out, const Hit& hit, std::uint32_t salt, double centreHz, double q,
                double decay, double highPassHz, double gain, double width) {
  // The right stream uses salt + 7, so two bursts layered at the same time must not have salts 7
  // apart, or they would share a stream.
  Noise left(SeedFor(hit.time, salt)), right(SeedFor(hit.time, salt + 7));
  Svf bandL, bandR, highL, highR;
  bandL.Set(centreHz, q);
  bandR.Set(centreHz, q);
  highL.Set(highPassHz, 0.7);
  highR.Set(highPassHz, 0.7);
  const Pan pan(hit.pan);
  Decay level(gain * hit.velocity, decay);
  // The burst lasts seven times its decay: the closed hat's 0.035 gives 0.245 s, the crash's 0.9
  // gives 6.3 s.
  ForEachFrame(out, hit.time, decay * 7.0, [&](std::size_t i, double t) {
    const double env = Onset(t) * level.Next();
    const double common = left.Next();
    const double side = right.Next();
    // The side noise enters the two channels with opposite signs. Width 0 gives identical
    // channels, 0.2 mixes 80 % common with 20 % side, and 1 leaves only opposed side noise.
    const double l = common * (1.0 - width) + side * width;
    const double r = common * (1.0 - width) - side * width;
    const double sl = highL.Process(bandL.Process(l).band).high * env;
    const double sr = highR.Process(bandR.Process(r).band).high * env;
    out.Add(i, sl * pan.left * 1.41, sr * pan.right * 1.41);
  });
}

}  // namespace

void Kick(Stereo& out, const Hit& hit) {
  // The phase is accumulated in cycles because the pitch moves; computing it as hz * t would bend
  // the frequency wrongly during the sweep.
  double phase = 0.0;
  ForEachFrame(out, hit.time, 0.6, [&](std::size_t i, double t) {
    // Starts at 46 + 120 + 40 = 206 Hz, is near 90 Hz after 28 ms and settles towards 46 Hz.
    const double hz = 46.0 + 120.0 * std::exp(-t / 0.028) + 40.0 * std::exp(-t / 0.004);
    phase += hz / kSampleRate;
    const double body = SinCycles(phase) * std::exp(-t / 0.24);
    const double click = std::exp(-t / 0.0025) * 0.4;
    // tanh keeps the driven sum within -1..1, so the output stays within 0.9 times the velocity.
    // The pan of the hit is not used.
    const double s = std::tanh(1.6 * (body + click * SinCycles(1800.0 * t))) *
                     Onset(t) * 0.9 * hit.velocity;
    out.Add(i, s, s);
  });
}

void Snare(Stereo& out, const Hit& hit) {
  double phaseA = 0.0, phaseB = 0.0;
  const Pan pan(hit.pan);
  ForEachFrame(out, hit.time, 0.4, [&](std::size_t i, double t) {
    // The lower tone drops from 190 * 1.4 = 266 Hz to 190 Hz within a few hundredths of a second,
    // while the upper one stays at 330 Hz.
    phaseA += 190.0 * (1.0 + 0.4 * std::exp(-t / 0.01)) / kSampleRate;
    phaseB += 330.0 / kSampleRate;
    const double tone = (SinCycles(phaseA) + 0.5 * SinCycles(phaseB)) *
                        std::exp(-t / 0.06) * 0.45;
    const double s = tone * Onset(t) * hit.velocity;
    out.Add(i, s * pan.left * 1.41, s * pan.right * 1.41);
  });
  // The three noise layers start together with the tone, and their different salts keep them from
  // being filtered copies of one noise.
  NoiseBurst(out, hit, 13, 750.0, 1.1, 0.07, 350.0, 0.9, 0.2);  // body
  NoiseBurst(out, hit, 11, 2300.0, 0.8, 0.11, 700.0, 1.3, 0.25);
  NoiseBurst(out, hit, 12, 6500.0, 1.0, 0.05, 3000.0, 0.5, 0.4);
}

void Clap(Stereo& out, const Hit& hit) {
  // Three quick bursts and a tail, like several hands slightly apart.
  for (int burst = 0; burst < 3; ++burst) {
    // Each burst starts from a fresh copy of the hit, so offsets and gains do not build up: the
    // bursts fall at 0, 11 and 22 ms, all at 0.6 of the velocity, and the tail follows at 33 ms
    // with the full velocity.
    Hit part = hit;
    part.time += burst * 0.011;
    part.velocity *= 0.6;
    NoiseBurst(out, part, 20 + burst, 1600.0, 1.2, 0.008, 600.0, 1.6, 0.5);
  }
  Hit tail = hit;
  tail.time += 0.033;
  NoiseBurst(out, tail, 24, 1500.0, 1.0, 0.12, 600.0, 1.1, 0.6);
}

void ClosedHat(Stereo& out, const Hit& hit) {
  NoiseBurst(out, hit, 30, 10000.0, 0.7, 0.035, 7000.0, 0.55, 0.2);
}

void OpenHat(Stereo& out, const Hit& hit) {
  NoiseBurst(out, hit, 31, 9000.0, 0.6, 0.22, 6500.0, 0.45, 0.3);
}

void Shaker(Stereo& out, const Hit& hit) {
  NoiseBurst(out, hit, 32, 6000.0, 1.4, 0.045, 4000.0, 0.7, 0.3);
}

void Crash(Stereo& out, const Hit& hit) {
  NoiseBurst(out, hit, 40, 7000.0, 0.4, 0.9, 4500.0, 0.55, 0.8);
  NoiseBurst(out, hit, 41, 3500.0, 0.8, 0.25, 2500.0, 0.3, 0.8);
}

void Riser(Stereo& out, const Hit& hit, double length) {
  Noise left(SeedFor(hit.time, 50)), right(SeedFor(hit.time, 51));
  Svf filterL, filterR;
  ForEachFrame(out, hit.time, length, [&](std::size_t i, double t) {
    // A length of zero gives no frames, so this division is never reached with it.
    const double x = t / length;
    if (i % 32 == 0) {
      // Equal times cover equal musical intervals: the filter moves from 300 to 9000 Hz and passes
      // about 1643 Hz halfway.
      const double hz = 300.0 * std::pow(9000.0 / 300.0, x);
      filterL.Set(hz, 2.5);
      filterR.Set(hz * 1.07, 2.5);
    }
    // The level grows with the square of the progress, a quarter of full at the midpoint, and the
    // exponential term closes it over the last hundredth of a second so that the noise does not
    // stop with a click.
    const double env = x * x * (1.0 - std::exp(-(length - t) / 0.01)) * 0.5 * hit.velocity;
    out.Add(i, filterL.Process(left.Next()).band * env, filterR.Process(right.Next()).band * env);
  });
}

void SubDrop(Stereo& out, const Hit& hit) {
  double phase = 0.0;
  ForEachFrame(out, hit.time, 1.6, [&](std::size_t i, double t) {
    // The pitch falls from 78 Hz towards 38 Hz and is about 53 Hz after 0.35 s.
    phase += (38.0 + 40.0 * std::exp(-t / 0.35)) / kSampleRate;
    const double s = SinCycles(phase) * Onset(t) * std::exp(-t / 0.45) * 0.5 * hit.velocity;
    out.Add(i, s, s);
  });
}

void Bass(Stereo& out, const Note& note) {
  const Adsr amp{0.004, 0.25, 0.75, 0.05};
  Envelope env(amp, note.length);
  const double hz = MidiToHz(note.pitch);
  Oscillator saw, sub, deep;
  saw.SetFrequency(hz);
  sub.SetFrequency(hz);
  deep.SetFrequency(hz * 0.5);
  Svf filter;
  // Resting cutoff: a tone of 0.35 gives 475 Hz, and the sweep below opens it to 3.5 times that,
  // about 1660 Hz, at the onset.
  const double base = 160.0 + 900.0 * note.tone;
  // The run time must come from the same Adsr and length as the envelope, or the note would be cut
  // off or run past its end.
  ForEachFrame(out, note.time, amp.End(note.length), [&](std::size_t i, double t) {
    if (i % 16 == 0) filter.Set(base * (1.0 + 2.5 * std::exp(-t / 0.07)), 0.9);
    const double raw = 0.55 * saw.Saw() + 0.8 * sub.Sine() + 0.5 * deep.Sine();
    const double s = filter.Process(raw).low * env.Next() * note.velocity * 0.55;
    out.Add(i, s, s);
  });
}

void Pad(Stereo& out, const Note& note) {
  const Adsr amp{0.45, 1.5, 0.8, 0.9};
  Envelope env(amp, note.length);
  constexpr int kVoices = 3;
  const double detune[kVoices] = {-9.0, 0.0, 8.0};
  Oscillator left[kVoices], right[kVoices];
  const double hz = MidiToHz(note.pitch);
  for (int v = 0; v < kVoices; ++v) {
    left[v] = Oscillator(0.13 * v + 0.05);
    right[v] = Oscillator(0.31 * v + 0.6);
    left[v].SetFrequency(hz * CentsToRatio(detune[v]));
    // The right channel mirrors the detuning with a small offset: -9, 0 and 8 cents on the left
    // become 9.2, 2 and -4.4 here. No pair matches, which makes the pad wide.
    right[v].SetFrequency(hz * CentsToRatio(-detune[v] * 0.8 + 2.0));
  }
  Svf filterL, filterR;
  // Squaring the tone gives finer control at the dark end: 0.2 gives 660 Hz, 0.5 gives 1500 Hz.
  const double cutoff = 500.0 + 4000.0 * note.tone * note.tone;
  const Pan pan(note.pan);
  ForEachFrame(out, note.time, amp.End(note.length), [&](std::size_t i, double t) {
    if (i % 32 == 0) {
      // Swings slowly between half and all of the cutoff, restarting with each note.
      const double sweep = cutoff * (0.75 + 0.25 * SinCycles(0.23 * t));
      filterL.Set(sweep, 0.8);
      filterR.Set(sweep * 1.05, 0.8);
    }
    double l = 0.0, r = 0.0;
    for (int v = 0; v < kVoices; ++v) {
      l += left[v].Saw();
      r += right[v].Saw();
    }
    // Taken once and shared by both channels; a second Next() in the same frame would run the
    // envelope at double speed.
    const double level = env.Next() * note.velocity * 0.11;
    out.Add(i, filterL.Process(l).low * level * pan.left * 1.41,
            filterR.Process(r).low * level * pan.right * 1.41);
  });
}

void Lead(Stereo& out, const Note& note) {
  const Adsr amp{0.008, 0.4, 0.7, 0.18};
  Envelope env(amp, note.length);
  const double hz = MidiToHz(note.pitch);
  Oscillator a(0.0), b(0.4), c(0.7);
  Svf filter;
  const double cutoff = 1200.0 + 5000.0 * note.tone;
  const Pan pan(note.pan);
  ForEachFrame(out, note.time, amp.End(note.length), [&](std::size_t i, double t) {
    if (i % 16 == 0) {
      // Vibrato grows in after the first quarter second of a held note.
      const double depth = std::clamp((t - 0.25) / 0.4, 0.0, 1.0) * 18.0;
      // The pitch is recomputed every 16 frames to save work. The depth reaches its full 18 cents
      // 0.65 s into the note.
      const double wobble = CentsToRatio(depth * SinCycles(5.3 * t));
      a.SetFrequency(hz * wobble * CentsToRatio(-6.0));
      b.SetFrequency(hz * wobble * CentsToRatio(6.0));
      c.SetFrequency(hz * wobble * 0.5);
      filter.Set(cutoff * (1.0 + 1.2 * std::exp(-t / 0.12)), 1.1);
    }
    const double raw = 0.5 * a.Saw() + 0.5 * b.Saw() + 0.35 * c.Square();
    const double s = filter.Process(raw).low * env.Next() * note.velocity * 0.16;
    out.Add(i, s * pan.left * 1.41, s * pan.right * 1.41);
  });
}

void Pluck(Stereo& out, const Note& note) {
  const Adsr amp{0.002, 0.22, 0.0, 0.1};
  Envelope env(amp, note.length);
  const double hz = MidiToHz(note.pitch);
  Oscillator saw(0.2), square(0.5);
  saw.SetFrequency(hz);
  square.SetFrequency(hz * CentsToRatio(4.0));
  Svf filter;
  const Pan pan(note.pan);
  const double cutoff = 700.0 + 3500.0 * note.tone;
  ForEachFrame(out, note.time, amp.End(note.length), [&](std::size_t i, double t) {
    // The cutoff falls from 2.4 to 0.4 times its nominal value, so a tone of 0.5 closes from 5880
    // towards 980 Hz.
    if (i % 16 == 0) filter.Set(cutoff * (0.4 + 2.0 * std::exp(-t / 0.06)), 1.4);
    const double raw = 0.6 * saw.Saw() + 0.4 * square.Square();
    const double s = filter.Process(raw).low * env.Next() * note.velocity * 0.2;
    out.Add(i, s * pan.left * 1.41, s * pan.right * 1.41);
  });
}

void Keys(Stereo& out, const Note& note) {
  const Adsr amp{0.003, 1.1, 0.25, 0.5};
  Envelope env(amp, note.length);
  const double hz = MidiToHz(note.pitch);
  double carrier = 0.0, tine = 0.0;
  // Phase modulation: the index falls as the note decays, so the attack is brightest.
  Decay index(1.8 * note.tone, 0.35), tineLevel(0.15, 0.03);
  const Pan pan(note.pan);
  ForEachFrame(out, note.time, amp.End(note.length), [&](std::size_t i, double t) {
    carrier += hz / kSampleRate;
    tine += hz * 14.0 / kSampleRate;
    // The main modulator runs at the carrier's own frequency, and the tine, 14 times higher, adds
    // a brief metallic edge.
    const double mod = (0.4 + index.Next()) * SinCycles(carrier) +
                       tineLevel.Next() * SinCycles(tine);
    // The modulation is in radians while SinCycles counts whole cycles, hence the division by 2
    // pi.
    const double s = SinCycles(carrier + mod / (2.0 * kPi)) * env.Next() * note.velocity * 0.22;
    // A slow tremolo between the channels, as a stereo electric piano has.
    const double trem = 0.15 * SinCycles(3.2 * t);
    // The tremolo has opposite signs in the two channels, so a centred note moves from side to
    // side while its summed level stays constant.
    out.Add(i, s * pan.left * 1.41 * (1.0 + trem), s * pan.right * 1.41 * (1.0 - trem));
  });
}

}  // namespace brinefall

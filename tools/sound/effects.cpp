// Short sound effects: each is a few synthesized layers with envelopes that start and end at zero.
#include <algorithm>
#include <cmath>

#include "clips.h"

namespace snd {
namespace {

// Builds the game's sound effects as sample buffers from a few kinds of layer. Render turns a
// function of time into samples; Glide and Noise use it for swept tones and filtered noise, while
// Run and Sparkle place notes in silence. An effect mixes such layers at chosen start times and
// gains and passes the sum to Finish, which sets the final level and ending. Render calls its
// function once per sample in time order, which the running phases and filters inside those
// functions depend on. The random parts take seeds written in the code.
template <class F>
Buf Render(double len, F&& f) {
  Buf b = Silence(len);
  for (size_t n = 0; n < b.size(); ++n) b[n] = static_cast<float>(f(static_cast<double>(n) / RATE));
  return b;
}

enum class Wave { Sine, Triangle, Square, Saw };

// Phase counts periods, not radians, so 1.0 is one full turn of the wave; Glide adds freq / RATE
// to it per sample.
double Osc(Wave w, double phase, double freq) {
  switch (w) {
    case Wave::Sine:
      return Sine(phase);
    case Wave::Triangle:
      return Triangle(phase, freq);
    case Wave::Square:
      return Square(phase, freq, 7000.0, 11);
    case Wave::Saw:
      return Saw(phase, freq, 7000.0, 14);
  }
  return 0.0;
}

// A tone gliding exponentially from f0 to f1 over the clip, with a percussive envelope.
Buf Glide(double len, double f0, double f1, Wave w, double attack, double tau, double vibHz = 0.0,
          double vibDepth = 0.0) {
  // The phase is summed sample by sample because the pitch moves; taking f * t as phase would bend
  // the tone away from f. The lambda is mutable and keeps its own copy of ph between samples.
  double ph = 0.0;
  return Render(len, [=](double t) mutable {
    // Equal times give equal pitch ratios: from 340 to 120 Hz, the halfway point is about 202 Hz,
    // not 230. Both ends must be above zero, since their ratio is taken.
    double f = f0 * std::pow(f1 / f0, std::min(1.0, t / len));
    if (vibHz > 0.0) f *= 1.0 + vibDepth * std::sin(TAU * vibHz * t);
    ph += f / RATE;
    return Perc(t, attack, tau, len) * Osc(w, ph, f);
  });
}

enum class Band { Low, Band, High };

// Filtered noise whose cutoff moves exponentially from c0 to c1.
Buf Noise(double len, uint32_t seed, double c0, double c1, Band band, double q, double attack, double tau) {
  Rng rng(seed);
  Svf svf;
  // The generator and the filter are captured by reference, so the filter's memory carries on from
  // sample to sample; both outlive the lambda's use, as Render finishes before Noise returns.
  return Render(len, [=, &rng, &svf](double t) mutable {
    const double c = c0 * std::pow(c1 / c0, std::min(1.0, t / len));
    const Svf::Out o = svf.Run(rng.Bipolar(), c, q);
    const double v = band == Band::Low ? o.low : band == Band::Band ? o.band : o.high;
    return Perc(t, attack, tau, len) * v;
  });
}

// A run of notes of one timbre.
Buf Run(std::initializer_list<const char*> notes, double step, Timbre timbre, double hold,
        double tail = 0.6) {
  // Leaves room for the last note to ring: four notes at step 0.06 with hold 0.05 and tail 0.4
  // make 0.69 s, and the last starts at 0.18 s.
  Buf out = Silence(step * static_cast<double>(notes.size()) + hold + tail);
  double t = 0.0;
  uint32_t seed = 7;
  for (const char* n : notes) {
    Mix(out, Note(timbre, NoteFreq(n), hold, seed++), t);
    t += step;
  }
  return out;
}

// Sparkles: many tiny high bell pings at random times and pitches of a pentatonic scale.
Buf Sparkle(double len, int count, uint32_t seed, double lowMidi = 84.0, double gain = 0.5) {
  static const int penta[5] = {0, 2, 4, 7, 9};
  Buf out = Silence(len + 0.5);
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const double t = rng.Range(0.0, len);
    // Ten degrees span two octaves of the five-note scale. Degree 7 is 12 + penta[2] = 16
    // semitones up, so from 84 it gives MIDI note 100. The integer division deg / 5 picks the
    // octave.
    const int deg = static_cast<int>(rng.Uniform() * 10.0);
    const double midi = lowMidi + 12.0 * (deg / 5) + penta[deg % 5];
    Mix(out, Note(Timbre::Glock, MidiFreq(midi), 0.02), t, gain * rng.Range(0.5, 1.0));
  }
  return out;
}

// The order of the steps matters: the slow offset is filtered out first, so it takes no part in
// the peak, and the fades follow Normalize, so the level is set on the unfaded clip. Gains used
// while mixing are proportions until this point.
Buf Finish(Buf b, double peak = 0.85) {
  OnePole dc;
  for (float& v : b) v = static_cast<float>(dc.High(v, 20.0));
  Normalize(b, peak);
  FadeEdges(b, 1.5, 12.0);
  // let every clip die away over its last quarter instead of stopping short
  const size_t n = b.size();
  const size_t tail = n / 4;
  // The gain is squared, so halfway through the tail it is down to 0.25. Changing an effect's
  // length also moves where this fade begins: a 0.4 s clip starts to fade at 0.3 s.
  for (size_t i = 0; i < tail; ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(tail);
    b[n - tail + i] *= static_cast<float>((1.0 - u) * (1.0 - u));
  }
  return b;
}

}  // namespace

Buf Click() {
  Buf b = Glide(0.07, 1900.0, 1300.0, Wave::Sine, 0.001, 0.012);
  Mix(b, Noise(0.03, 11, 5000.0, 3000.0, Band::Band, 1.5, 0.0005, 0.006), 0.0, 0.4);
  return Finish(b, 0.7);
}

Buf Drop() {
  Buf b = Glide(0.16, 340.0, 120.0, Wave::Sine, 0.002, 0.05);
  Mix(b, Noise(0.06, 12, 1400.0, 500.0, Band::Low, 0.8, 0.001, 0.015), 0.0, 0.5);
  return Finish(b, 0.75);
}

Buf ConveyorBelt() {
  const double len = 0.7;
  Rng rng(13);
  Svf bp;
  double ph = 0.0;
  Buf b = Render(len, [&](double t) {
    // Half a sine wave over the clip: zero at both ends and 1 at 0.35 s. The 16 Hz rattle cuts the
    // noise into about eleven bursts.
    const double env = std::sin(PI * t / len);
    const double rattle = 0.5 + 0.5 * std::sin(TAU * 16.0 * t);
    const double noise = bp.Run(rng.Bipolar(), 900.0, 2.0).band * rattle;
    ph += 92.0 / RATE;
    return env * (noise * 1.4 + 0.35 * Square(ph, 92.0, 1500.0, 7) + 0.25 * Sine(46.0 * t));
  });
  for (int i = 0; i < 3; ++i)
    Mix(b, Noise(0.05, 14 + i, 3000.0, 1800.0, Band::Band, 3.0, 0.001, 0.012), 0.12 + i * 0.2, 0.5);
  return Finish(b, 0.7);
}

Buf ShopIn() {
  return Finish(Run({"C6", "E6", "G6", "C7"}, 0.06, Timbre::Bell, 0.05, 0.4), 0.7);
}

Buf ShopOut() {
  return Finish(Run({"C7", "G6", "E6", "C6"}, 0.06, Timbre::Bell, 0.05, 0.4), 0.7);
}

Buf SwapWrong() {
  Buf b = Glide(0.16, 330.0, 250.0, Wave::Triangle, 0.003, 0.07, 18.0, 0.05);
  Mix(b, Glide(0.2, 250.0, 170.0, Wave::Triangle, 0.003, 0.08, 18.0, 0.05), 0.12);
  Buf out = Silence(0.36);
  Mix(out, b, 0.0);
  return Finish(out, 0.75);
}

Buf SwapMatch() {
  Buf b = Glide(0.09, 520.0, 1250.0, Wave::Sine, 0.002, 0.04);
  Buf out = Silence(0.4);
  Mix(out, b, 0.0);
  Mix(out, Note(Timbre::Bell, NoteFreq("E6"), 0.03), 0.04, 0.55);
  Mix(out, Note(Timbre::Bell, NoteFreq("B6"), 0.03), 0.08, 0.35);
  Mix(out, Noise(0.05, 21, 2500.0, 6000.0, Band::High, 1.0, 0.001, 0.01), 0.0, 0.25);
  return Finish(out, 0.8);
}

Buf CreateSpecial() {
  Buf out = Silence(0.75);
  Mix(out, Run({"G5", "C6", "E6", "G6", "C7"}, 0.045, Timbre::Bell, 0.04, 0.4), 0.0, 0.7);
  Mix(out, Noise(0.45, 22, 800.0, 7000.0, Band::Band, 2.0, 0.05, 0.25), 0.0, 0.6);
  Mix(out, Sparkle(0.4, 10, 23, 91.0, 0.35), 0.15);
  return Finish(out, 0.8);
}

Buf ChangeColor() {
  Buf out = Silence(0.45);
  Mix(out, Noise(0.3, 24, 600.0, 5000.0, Band::Band, 3.0, 0.03, 0.12), 0.0, 0.9);
  Mix(out, Note(Timbre::Glock, NoteFreq("A6"), 0.03), 0.12, 0.6);
  Mix(out, Note(Timbre::Glock, NoteFreq("E7"), 0.03), 0.19, 0.45);
  return Finish(out, 0.75);
}

Buf CreateYogurt() {
  double ph = 0.0;
  OnePole lp;
  Buf b = Render(0.3, [&](double t) {
    // The pitch rises from 180 Hz by up to 260 at 0.11 s and is back at 0.22 s, where min holds
    // the hump at zero; a wobble of 25 Hz either way rides on top.
    const double f = 180.0 + 260.0 * std::sin(PI * std::min(1.0, t / 0.22)) + 25.0 * std::sin(TAU * 22.0 * t);
    ph += f / RATE;
    return Perc(t, 0.01, 0.09, 0.3) * lp.Low(Square(ph, f, 4000.0, 7), 900.0);
  });
  Mix(b, Glide(0.08, 700.0, 1100.0, Wave::Sine, 0.002, 0.03), 0.16, 0.4);
  return Finish(b, 0.75);
}

Buf Hammer() {
  Buf out = Silence(0.6);
  Mix(out, Glide(0.3, 140.0, 55.0, Wave::Sine, 0.001, 0.08), 0.0, 1.0);
  Mix(out, Noise(0.12, 31, 3000.0, 600.0, Band::Low, 0.8, 0.0005, 0.025), 0.0, 0.8);
  // metal clang: inharmonic partials
  const double parts[4] = {523.0, 1187.0, 1610.0, 2240.0};
  for (int i = 0; i < 4; ++i) {
    const double f = parts[i];
    // Higher partials die sooner: the decay values run 0.12, 0.08, 0.06 and 0.048. The pitch is
    // fixed here, so f * t serves as phase without a running sum.
    Mix(out,
        Render(0.5, [f, i](double t) { return Perc(t, 0.001, 0.12 / (1 + i * 0.5), 0.5) * Sine(f * t); }),
        0.0, 0.35);
  }
  return Finish(out, 0.85);
}

Buf ExplodeBoom() {
  Buf out = Silence(0.95);
  Mix(out, Noise(0.9, 41, 4000.0, 180.0, Band::Low, 0.7, 0.002, 0.22), 0.0, 1.0);
  Mix(out, Glide(0.7, 90.0, 32.0, Wave::Sine, 0.002, 0.2), 0.0, 0.9);
  Mix(out, Noise(0.08, 42, 6000.0, 2000.0, Band::Band, 1.0, 0.0005, 0.02), 0.0, 0.5);
  return Finish(out, 0.9);
}

Buf ExplodeThunder() {
  Buf out = Silence(0.6);
  Mix(out, Glide(0.45, 1500.0, 160.0, Wave::Saw, 0.002, 0.15), 0.0, 0.55);
  // Slightly off the saw's pitch, by 10 Hz at the start and 5 at the end, so the two layers beat
  // against each other instead of fusing.
  Mix(out, Glide(0.45, 1510.0, 165.0, Wave::Square, 0.002, 0.15), 0.0, 0.3);
  Rng rng(43);
  for (int i = 0; i < 6; ++i)
    Mix(out, Noise(0.04, 44 + i, 5000.0, 2500.0, Band::Band, 1.5, 0.0005, 0.01), rng.Range(0.0, 0.3), 0.5);
  Mix(out, Noise(0.5, 50, 2500.0, 400.0, Band::Low, 0.7, 0.002, 0.14), 0.0, 0.6);
  return Finish(out, 0.85);
}

Buf ExplodeX() {
  Buf out = Silence(0.65);
  Mix(out, Glide(0.42, 1700.0, 220.0, Wave::Saw, 0.002, 0.14), 0.0, 0.5);
  // A second, lower sweep 0.07 s behind the first, with a tick of noise at the same moment, makes
  // two strikes out of one sound.
  Mix(out, Glide(0.42, 1200.0, 150.0, Wave::Saw, 0.002, 0.14), 0.07, 0.5);
  Mix(out, Noise(0.55, 51, 3000.0, 300.0, Band::Low, 0.7, 0.002, 0.15), 0.0, 0.6);
  Mix(out, Noise(0.05, 52, 6000.0, 3000.0, Band::Band, 1.5, 0.0005, 0.012), 0.07, 0.5);
  return Finish(out, 0.85);
}

Buf ExplodeRainbow() {
  Buf out = Silence(1.0);
  Mix(out, Noise(0.8, 53, 500.0, 8000.0, Band::Band, 2.5, 0.04, 0.35), 0.0, 0.5);
  Mix(out, Run({"C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7"}, 0.05, Timbre::Bell, 0.03, 0.4), 0.0, 0.6);
  Mix(out, Sparkle(0.6, 18, 54, 88.0, 0.35), 0.1);
  Mix(out, Glide(0.3, 80.0, 40.0, Wave::Sine, 0.002, 0.1), 0.0, 0.5);
  return Finish(out, 0.85);
}

Buf ExplodeMagnet() {
  const double len = 0.75;
  double ph = 0.0;
  Buf out = Render(len, [&](double t) {
    // Climbs from 110 Hz to 330 Hz, three times as high, at 0.35 s and stays there, because min
    // stops the sine at its top.
    const double f = 110.0 * std::pow(3.0, std::sin(PI * 0.5 * std::min(1.0, t / 0.35)));
    ph += f / RATE;
    const double idx = 2.5 + 1.5 * std::sin(TAU * 9.0 * t);
    const double trem = 0.75 + 0.25 * std::sin(TAU * 14.0 * t);
    return Perc(t, 0.01, 0.25, len) * trem * std::sin(TAU * ph + idx * std::sin(TAU * ph * 1.5));
  });
  Mix(out, Sparkle(0.4, 8, 55, 86.0, 0.3), 0.2);
  return Finish(out, 0.85);
}

Buf CollectFood() {
  Buf out = Silence(0.4);
  Mix(out, Glide(0.08, 260.0, 520.0, Wave::Triangle, 0.002, 0.03), 0.0, 0.7);
  Mix(out, Note(Timbre::Marimba, NoteFreq("G5"), 0.05), 0.06, 0.6);
  Mix(out, Note(Timbre::Marimba, NoteFreq("C6"), 0.05), 0.13, 0.6);
  return Finish(out, 0.8);
}

Buf ActiveCow() {
  const double len = 0.85;
  double ph = 0.0;
  Svf formant1, formant2;
  Buf out = Render(len, [&](double t) {
    // Two straight falls that meet at 125 Hz, from 150 to 125 in the first 0.25 s and on to 110 by
    // 0.85 s, so the pitch has no jump.
    const double glide = t < 0.25 ? 150.0 - 25.0 * (t / 0.25) : 125.0 - 15.0 * ((t - 0.25) / 0.6);
    const double f = glide * (1.0 + 0.012 * std::sin(TAU * 5.5 * t));
    ph += f / RATE;
    const double src = Saw(ph, f, 5000.0, 30);
    const double open = std::min(1.0, t / 0.2);  // "mm" opening into "oo"
    const double v = formant1.Run(src, 350.0 + 300.0 * open, 4.0).band +
                     0.6 * formant2.Run(src, 900.0 + 250.0 * open, 5.0).band;
    const Adsr env{0.06, 0.1, 0.85, 0.2};
    // The hold ends 0.2 s before the clip does, which is the envelope's release time, so the
    // release fits.
    return env.At(t, len - 0.2) * v;
  });
  return Finish(out, 0.8);
}

Buf CollectPopsicle() {
  Buf out = Silence(0.6);
  Mix(out, Run({"E6", "G6", "B6", "E7"}, 0.05, Timbre::Glock, 0.03, 0.35), 0.0, 0.7);
  Mix(out, Sparkle(0.3, 8, 61, 91.0, 0.3), 0.1);
  return Finish(out, 0.8);
}

Buf BreakIce() {
  Buf out = Silence(0.65);
  Mix(out, Noise(0.35, 62, 7000.0, 2500.0, Band::High, 1.0, 0.0005, 0.07), 0.0, 0.8);
  Rng rng(63);
  for (int i = 0; i < 14; ++i) {
    const double f = rng.Range(2200.0, 7500.0);
    const double t0 = rng.Range(0.0, 0.25);
    Mix(out, Render(0.2, [f](double t) { return Perc(t, 0.0005, 0.03, 0.2) * Sine(f * t); }), t0,
        rng.Range(0.2, 0.45));
  }
  Mix(out, Glide(0.12, 220.0, 110.0, Wave::Sine, 0.001, 0.04), 0.0, 0.4);
  return Finish(out, 0.85);
}

Buf BreakIceApart() {
  Buf out = Silence(0.4);
  Mix(out, Noise(0.12, 64, 6000.0, 2000.0, Band::High, 1.0, 0.0005, 0.03), 0.0, 0.9);
  Rng rng(65);
  for (int i = 0; i < 6; ++i) {
    const double f = rng.Range(2500.0, 6000.0);
    Mix(out, Render(0.15, [f](double t) { return Perc(t, 0.0005, 0.025, 0.15) * Sine(f * t); }),
        rng.Range(0.0, 0.1), rng.Range(0.25, 0.4));
  }
  return Finish(out, 0.8);
}

Buf BreakSugar() {
  Buf out = Silence(0.35);
  Rng rng(66);
  for (int i = 0; i < 9; ++i) {
    const double c = rng.Range(1500.0, 4500.0);
    // A grain drops to 0.7 of its own starting cutoff, for example from 3000 to 2100 Hz.
    Mix(out, Noise(0.05, 67 + i, c, c * 0.7, Band::Band, 2.0, 0.001, 0.012), rng.Range(0.0, 0.2),
        rng.Range(0.5, 1.0));
  }
  Mix(out, Note(Timbre::Glock, NoteFreq("C7"), 0.02), 0.02, 0.25);
  return Finish(out, 0.8);
}

Buf HitBee() {
  const double len = 0.3;
  double ph = 0.0;
  OnePole lp;
  Buf out = Render(len, [&](double t) {
    // A 4 percent flutter at 28 Hz on a slow climb: at 0.3 s the factor is 1.18, so 210 Hz has
    // become about 248.
    const double f = 210.0 * (1.0 + 0.04 * std::sin(TAU * 28.0 * t)) * (1.0 + 0.6 * t);
    ph += f / RATE;
    return Perc(t, 0.005, 0.12, len) * lp.Low(Saw(ph, f, 6000.0, 20), 2500.0);
  });
  Buf all = Silence(0.45);
  Mix(all, out, 0.0, 0.7);
  Mix(all, Glide(0.09, 500.0, 1400.0, Wave::Sine, 0.002, 0.03), 0.22, 0.7);
  return Finish(all, 0.8);
}

Buf SingleBreakerCombo() {
  Buf out = Silence(0.8);
  // Both parts come out of Finish normalized to the same 0.85, so 0.5 and 0.7 are their real
  // proportions.
  Mix(out, Hammer(), 0.0, 0.5);
  Mix(out, ExplodeThunder(), 0.08, 0.7);
  return Finish(out, 0.85);
}

Buf RowBreakerCombo() {
  Buf out = Silence(0.8);
  Mix(out, ExplodeThunder(), 0.0, 0.7);
  Mix(out, Glide(0.3, 900.0, 1800.0, Wave::Saw, 0.002, 0.1), 0.12, 0.35);
  Mix(out, Glide(0.25, 110.0, 50.0, Wave::Sine, 0.002, 0.08), 0.0, 0.5);
  return Finish(out, 0.85);
}

Buf ColumnBreakerCombo() {
  Buf out = Silence(0.8);
  Mix(out, ExplodeThunder(), 0.0, 0.7);
  // Falls where RowBreakerCombo rises, which is what chiefly tells the two apart by ear.
  Mix(out, Glide(0.3, 1800.0, 700.0, Wave::Saw, 0.002, 0.1), 0.12, 0.35);
  Mix(out, Glide(0.25, 130.0, 60.0, Wave::Sine, 0.002, 0.08), 0.0, 0.5);
  return Finish(out, 0.85);
}

Buf ShowPopup() {
  Buf out = Silence(0.35);
  Mix(out, Noise(0.22, 71, 400.0, 3000.0, Band::Band, 1.5, 0.06, 0.08), 0.0, 0.8);
  Mix(out, Glide(0.1, 400.0, 900.0, Wave::Sine, 0.005, 0.04), 0.12, 0.6);
  return Finish(out, 0.7);
}

// Noise and tone sweep down here and up in ShowPopup.
Buf HidePopup() {
  Buf out = Silence(0.35);
  Mix(out, Noise(0.22, 72, 3000.0, 400.0, Band::Band, 1.5, 0.03, 0.08), 0.0, 0.8);
  Mix(out, Glide(0.1, 800.0, 380.0, Wave::Sine, 0.005, 0.04), 0.1, 0.5);
  return Finish(out, 0.7);
}

Buf ShowTarget() {
  Buf out = Silence(0.8);
  Mix(out, Note(Timbre::Bell, NoteFreq("G5"), 0.08), 0.0, 0.7);
  Mix(out, Note(Timbre::Bell, NoteFreq("C6"), 0.2), 0.12, 0.8);
  Mix(out, Note(Timbre::Bell, NoteFreq("E6"), 0.2), 0.12, 0.4);
  return Finish(out, 0.8);
}

Buf PopupWin() {
  Buf out = Silence(1.2);
  Mix(out, Run({"C5", "E5", "G5", "C6"}, 0.09, Timbre::Marimba, 0.06, 0.4), 0.0, 0.8);
  // The bells enter at 0.36 s, the moment a fifth note of the run would (4 x 0.09).
  Mix(out, Note(Timbre::Bell, NoteFreq("E6"), 0.3), 0.36, 0.5);
  Mix(out, Note(Timbre::Bell, NoteFreq("G6"), 0.3), 0.36, 0.35);
  Mix(out, Sparkle(0.5, 10, 73, 91.0, 0.25), 0.4);
  return Finish(out, 0.8);
}

Buf PopupLose() {
  Buf out = Silence(1.2);
  Mix(out, Run({"G4", "F#4", "F4"}, 0.18, Timbre::Flute, 0.14, 0.2), 0.0, 0.7);
  // Starts at 3 x 0.18 = 0.54 s, where a fourth note of the run would, and carries its semitone
  // descent on to E4 as a longer note.
  Mix(out, Note(Timbre::Flute, NoteFreq("E4"), 0.45), 0.54, 0.7);
  Mix(out, Note(Timbre::Pad, NoteFreq("C4"), 0.5), 0.54, 0.25);
  return Finish(out, 0.75);
}

Buf AttackedBoss() {
  Buf out = Silence(0.4);
  Mix(out, Glide(0.2, 180.0, 60.0, Wave::Sine, 0.001, 0.06), 0.0, 1.0);
  Mix(out, Noise(0.15, 74, 2500.0, 500.0, Band::Low, 0.8, 0.0005, 0.03), 0.0, 0.8);
  Mix(out, Glide(0.15, 700.0, 350.0, Wave::Square, 0.002, 0.05), 0.02, 0.25);
  return Finish(out, 0.85);
}

Buf BossPrepareDrop() {
  const double len = 0.85;
  double ph = 0.0;
  Buf out = Render(len, [&](double t) {
    // Alternates 0.1 s at 660 Hz with 0.1 s at 520 Hz. As the phase is summed, the wave runs on
    // unbroken where the pitch switches.
    const double f = (std::fmod(t, 0.2) < 0.1 ? 660.0 : 520.0);
    ph += f / RATE;
    const Adsr env{0.02, 0.05, 0.9, 0.15};
    return env.At(t, len - 0.15) * Square(ph, f, 4000.0, 7) * 0.6;
  });
  OnePole lp;
  for (float& v : out) v = static_cast<float>(lp.Low(v, 2500.0));
  return Finish(out, 0.7);
}

Buf BossDropItem() {
  Buf out = Silence(0.65);
  Mix(out, Glide(0.4, 1800.0, 400.0, Wave::Sine, 0.02, 0.3), 0.0, 0.5);
  // The thud and its noise land at 0.4 s, exactly when the falling whistle ends.
  Mix(out, Glide(0.2, 150.0, 60.0, Wave::Sine, 0.001, 0.06), 0.4, 1.0);
  Mix(out, Noise(0.1, 75, 2000.0, 400.0, Band::Low, 0.8, 0.0005, 0.025), 0.4, 0.7);
  return Finish(out, 0.85);
}

Buf BossDied() {
  Buf out = Silence(1.4);
  Mix(out, Glide(0.6, 400.0, 60.0, Wave::Saw, 0.01, 0.3, 7.0, 0.04), 0.0, 0.5);
  Mix(out, ExplodeBoom(), 0.3, 0.8);
  Mix(out, Sparkle(0.6, 14, 76, 86.0, 0.3), 0.6);
  return Finish(out, 0.9);
}

Buf StarOut(int star) {
  static const char* pitch[3] = {"E6", "G6", "C7"};
  // Stars outside 0 to 2 take the nearest end, which keeps the index inside pitch. A higher star
  // gets a higher note, a wider chirp and more sparkles: 5, 7 or 9.
  const int k = star < 0 ? 0 : star > 2 ? 2 : star;
  Buf out = Silence(0.7);
  Mix(out, Glide(0.08, 300.0, 900.0 + 200.0 * k, Wave::Sine, 0.003, 0.03), 0.0, 0.4);
  Mix(out, Note(Timbre::Bell, NoteFreq(pitch[k]), 0.1), 0.05, 0.8);
  Mix(out, Sparkle(0.25, 5 + 2 * k, 80 + static_cast<uint32_t>(k), 91.0, 0.25), 0.08);
  return Finish(out, 0.8);
}

}  // namespace snd

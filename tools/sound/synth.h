// Small deterministic synthesizer for the game's sound effects and music loops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace snd {

constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;
constexpr double TAU = 2.0 * PI;

using Buf = std::vector<float>;

// xorshift32: the same sequence on every machine, unlike std:: distributions.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  uint32_t NextU32();
  double Uniform();  // [0, 1)
  double Bipolar();  // [-1, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

 private:
  uint32_t state_;
};

Buf Silence(double seconds);
int Samples(double seconds);
double Seconds(const Buf& b);

// Adds src into dst starting at time t; with wrap the write wraps round dst (seamless loops).
void Mix(Buf& dst, const Buf& src, double t, double gain = 1.0, bool wrap = false);

// Peak-normalizes to the given level (no change for a silent buffer).
void Normalize(Buf& b, double peak);
// Fades the first and last few milliseconds so a clip starts and ends at zero.
void FadeEdges(Buf& b, double inMs, double outMs);

// Attack / decay / sustain / release envelope; the note is held for `hold` seconds, then released.
struct Adsr {
  double a = 0.005, d = 0.1, s = 0.7, r = 0.1;
  double At(double t, double hold) const;
  double Length(double hold) const { return hold + r; }
};

// Percussive envelope: linear attack then exponential decay with time constant tau, faded to zero by len.
double Perc(double t, double attack, double tau, double len);

double NoteFreq(const std::string& note);  // "C4", "F#5", "Bb3"; 0 for a rest "r"
double MidiFreq(double midi);

// Band-limited waveforms of a running phase (cycles), summing harmonics below maxHz.
double Sine(double phase);
double Triangle(double phase, double freq, double maxHz = 9000.0);
double Square(double phase, double freq, double maxHz = 9000.0, int maxHarmonics = 24);
double Saw(double phase, double freq, double maxHz = 9000.0, int maxHarmonics = 24);

// Filters with per-sample cutoff (Hz).
class OnePole {
 public:
  double Low(double x, double cutoff);
  double High(double x, double cutoff);

 private:
  double y_ = 0.0, hp_ = 0.0, prevX_ = 0.0;
};

class Svf {  // state-variable filter
 public:
  struct Out {
    double low, band, high;
  };
  Out Run(double x, double cutoff, double q);

 private:
  double ic1_ = 0.0, ic2_ = 0.0;
};

// Instruments: each returns a finished note (with its tail) of the given held length.
enum class Timbre { Marimba, Bell, Flute, SoftSquare, Pluck, Pad, Bass, Glock, Whistle };
Buf Note(Timbre timbre, double freq, double hold, uint32_t seed = 1);

// Drums.
Buf Kick(double punch = 1.0);
Buf Snare(uint32_t seed);
Buf HiHat(uint32_t seed, double len = 0.05);
Buf Shaker(uint32_t seed);

// Writes 16-bit mono PCM at RATE; false when the file cannot be written.
bool WriteWav(const std::string& path, const Buf& samples);

}  // namespace snd

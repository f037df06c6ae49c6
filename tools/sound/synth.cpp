/*
 * Turns note names, pitches and seeds into mono float buffers and writes them out as WAV. NoteFreq
 * gives a frequency, Note or a drum function renders a fresh buffer from envelopes, oscillators
 * and filters, and Mix adds it to a longer one. Normalize and FadeEdges finish that buffer before
 * WriteWav turns it into 16-bit samples. Random noise comes only from Rng objects seeded by the
 * caller, so equal arguments give equal sound. Filters carry state from sample to sample, so each
 * sound needs its own and must feed it in time order.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace snd {

// A xorshift step: the next value depends on the state alone, so a seed fixes the whole series. A
// state of zero would stay zero for good.
uint32_t Rng::NextU32() {
  uint32_t x = state_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state_ = x;
  return x;
}

// Keeps the top 24 bits and divides by 2^24, giving values from 0 up to but not including 1.
double Rng::Uniform() {
  return (NextU32() >> 8) * (1.0 / 16777216.0);
}

double Rng::Bipolar() {
  return Uniform() * 2.0 - 1.0;
}

// Rounds to the nearest sample; negative times give 0, so buffer sizes built from it cannot go
// below zero.
int Samples(double seconds) {
  return std::max(0, static_cast<int>(std::lround(seconds * RATE)));
}

Buf Silence(double seconds) {
  return Buf(static_cast<size_t>(Samples(seconds)), 0.0f);
}

double Seconds(const Buf& b) {
  return static_cast<double>(b.size()) / RATE;
}

// Adds src into dst from time t without ever lengthening dst. Without wrap, samples outside dst
// are dropped; with it they go round the ring, more than once if src is longer. In a ring of 1000
// samples, sample 15 of a sound starting at 990 lands on 5.
void Mix(Buf& dst, const Buf& src, double t, double gain, bool wrap) {
  // An empty ring would make the remainder below divide by zero.
  if (dst.empty()) return;
  const long start = std::lround(t * RATE);
  const long n = static_cast<long>(dst.size());
  for (size_t i = 0; i < src.size(); ++i) {
    long j = start + static_cast<long>(i);
    if (wrap) {
      j %= n;
      // The remainder of a negative number is negative or zero in C++, so a start before 0 is
      // moved up into the ring.
      if (j < 0) j += n;
    } else if (j < 0 || j >= n) {
      continue;
    }
    dst[static_cast<size_t>(j)] += static_cast<float>(src[i] * gain);
  }
}

void Normalize(Buf& b, double peak) {
  float m = 0.0f;
  for (float v : b) m = std::max(m, std::fabs(v));
  // A silent buffer stays as it is instead of being divided by a peak of zero.
  if (m <= 1e-9f) return;
  const float k = static_cast<float>(peak / m);
  for (float& v : b) v *= k;
}

// Both ramps start at factor 0, so the outermost samples become exactly zero. Their lengths are
// capped at the buffer's, and in a short buffer they overlap and multiply. A length of 0 skips the
// loop and with it the division.
void FadeEdges(Buf& b, double inMs, double outMs) {
  const size_t n = b.size();
  const size_t fi = std::min(n, static_cast<size_t>(Samples(inMs / 1000.0)));
  const size_t fo = std::min(n, static_cast<size_t>(Samples(outMs / 1000.0)));
  for (size_t i = 0; i < fi; ++i) b[i] *= static_cast<float>(static_cast<double>(i) / fi);
  for (size_t i = 0; i < fo; ++i) b[n - 1 - i] *= static_cast<float>(static_cast<double>(i) / fo);
}

// Envelope level at t, with the release starting at hold from whatever level was reached. With the
// flute's 0.05 s attack, a hold of 0.025 s releases from 0.5, not from the sustain level, so short
// notes do not jump.
double Adsr::At(double t, double hold) const {
  if (t < 0.0) return 0.0;
  // With a or d at zero the matching test is never true, so neither division sees a zero.
  auto held = [this](double u) {
    if (u < a) return u / a;
    if (u < a + d) return 1.0 - (1.0 - s) * (u - a) / d;
    return s;
  };
  if (t < hold) return held(t);
  if (r <= 0.0) return 0.0;
  const double level = held(hold);
  const double u = (t - hold) / r;
  if (u >= 1.0) return 0.0;
  // smooth release that lands exactly on zero
  return level * (1.0 - u) * (1.0 - u);
}

// Linear attack, then exponential decay. The decay alone never reaches zero, so the last 30 ms, or
// half the length if that is shorter, also ramp down to it: a 0.055 s hi-hat fades over 0.0275 s.
double Perc(double t, double attack, double tau, double len) {
  if (t < 0.0 || t >= len) return 0.0;
  const double up = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
  const double tail = std::clamp((len - t) / std::min(0.03, len * 0.5), 0.0, 1.0);
  return up * std::exp(-t / tau) * tail;
}

double MidiFreq(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Returns 0 for a rest or a name it cannot read, which Note turns into an empty buffer. For "Bb4"
// the letter gives 11, the flat makes it 10, and 12 x 5 + 10 = 70, about 466 Hz.
double NoteFreq(const std::string& note) {
  if (note.empty() || note == "r") return 0.0;
  // Semitones above C, since octave numbers change at C although the table is indexed from A.
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char l = note[0];
  if (l < 'A' || l > 'G') return 0.0;
  int semis = base[l - 'A'];
  size_t i = 1;
  while (i < note.size() && (note[i] == '#' || note[i] == 'b')) {
    semis += note[i] == '#' ? 1 : -1;
    ++i;
  }
  if (i >= note.size()) return 0.0;
  const int octave = std::atoi(note.c_str() + i);
  return MidiFreq(12.0 * (octave + 1) + semis);
}

double Sine(double phase) {
  return std::sin(TAU * phase);
}

// Phase is in cycles, not radians. Sums odd harmonics below maxHz with alternating signs and 1/k²
// weights; leaving out the higher ones avoids aliasing, and 8/π² scales the full series to a peak
// of 1.
double Triangle(double phase, double freq, double maxHz) {
  double sum = 0.0;
  double sign = 1.0;
  for (int k = 1; k * freq < maxHz && k < 40; k += 2) {
    sum += sign * std::sin(TAU * k * phase) / (k * k);
    sign = -sign;
  }
  return sum * 8.0 / (PI * PI);
}

// For an 880 Hz note with a 6000 Hz limit, harmonics 1, 3 and 5 sound, while the 7th at 6160 Hz is
// left out.
double Square(double phase, double freq, double maxHz, int maxHarmonics) {
  double sum = 0.0;
  for (int k = 1; k * freq < maxHz && k <= maxHarmonics; k += 2) sum += std::sin(TAU * k * phase) / k;
  return sum * 4.0 / PI;
}

double Saw(double phase, double freq, double maxHz, int maxHarmonics) {
  double sum = 0.0;
  for (int k = 1; k * freq < maxHz && k <= maxHarmonics; ++k) sum += std::sin(TAU * k * phase) / k;
  return sum * 2.0 / PI;
}

// The coefficient is worked out on each call, so the cutoff may move from sample to sample. Low
// and High keep separate state within one object.
double OnePole::Low(double x, double cutoff) {
  const double c = 1.0 - std::exp(-TAU * std::clamp(cutoff, 10.0, RATE * 0.45) / RATE);
  y_ += c * (x - y_);
  return y_;
}

double OnePole::High(double x, double cutoff) {
  const double rc = 1.0 / (TAU * std::clamp(cutoff, 10.0, RATE * 0.45));
  const double dt = 1.0 / RATE;
  const double alpha = rc / (rc + dt);
  hp_ = alpha * (hp_ + x - prevX_);
  prevX_ = x;
  return hp_;
}

// Yields low, band and high outputs from one step. The two ic values are the integrator memories
// and are updated only after the outputs that need their old values.
Svf::Out Svf::Run(double x, double cutoff, double q) {
  // trapezoidal (zero-delay feedback) form: stable at any cutoff
  const double g = std::tan(PI * std::clamp(cutoff, 20.0, RATE * 0.45) / RATE);
  const double k = 1.0 / std::max(0.5, q);
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = x - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {v2, v1, x - k * v1 - v2};
}

namespace {

Buf Pluck(double freq, double hold, uint32_t seed) {
  // Karplus-Strong with a fractional delay, seeded noise burst softened by a low-pass.
  const double len = hold + 0.6;
  Buf out = Silence(len);
  // Averaging two neighbouring samples in the loop adds half a sample of delay, so the delay is
  // shortened by as much to keep the pitch true.
  const double period = RATE / freq - 0.5;
  // The burst covers a little over one period, so the first looped sample already reads noise.
  const int init = static_cast<int>(std::ceil(period)) + 2;
  Rng rng(seed);
  OnePole lp;
  std::vector<double> h(out.size(), 0.0);
  for (size_t n = 0; n < h.size(); ++n) {
    if (static_cast<int>(n) < init) {
      h[n] = lp.Low(rng.Bipolar(), freq * 5.0);
      continue;
    }
    auto at = [&h](double m) {
      const long i = static_cast<long>(std::floor(m));
      const double fr = m - static_cast<double>(i);
      const double a = i >= 0 ? h[static_cast<size_t>(i)] : 0.0;
      const double b = i + 1 >= 0 ? h[static_cast<size_t>(i + 1)] : 0.0;
      return a + (b - a) * fr;
    };
    const double m = static_cast<double>(n) - period;
    // The average damps high harmonics faster than low ones, and 0.996 makes the whole string die
    // away.
    h[n] = 0.996 * 0.5 * (at(m) + at(m - 1.0));
  }
  for (size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / RATE;
    double env = 1.0;
    // The 0.6 s release matches the 0.6 s added to len, so the note ends at silence.
    if (t > hold) env = std::max(0.0, 1.0 - (t - hold) / 0.6);
    env *= std::min(1.0, t / 0.002);
    out[n] = static_cast<float>(h[n] * env);
  }
  return out;
}

}  // namespace

namespace {

// A partial at f, or nothing when it would fold back above the Nyquist limit.
double Partial(double f, double t) {
  return f < RATE * 0.45 ? std::sin(TAU * f * t) : 0.0;
}

}  // namespace

// The buffer lasts hold plus a tail set by timbre, so callers should expect it to overlap the next
// note. Only Pluck uses the seed. A frequency of zero or less gives an empty buffer, which Mix
// passes over.
Buf Note(Timbre timbre, double freq, double hold, uint32_t seed) {
  if (freq <= 0.0) return {};
  if (timbre == Timbre::Pluck) return Pluck(freq, hold, seed);
  // The tail sets the buffer length and also serves as the release time of the Adsr timbres; the
  // two must agree for a note to reach zero as its buffer ends.
  double tail = 0.3;
  switch (timbre) {
    case Timbre::Marimba:
      tail = 0.5;
      break;
    case Timbre::Bell:
      tail = 1.2;
      break;
    case Timbre::Glock:
      tail = 0.9;
      break;
    case Timbre::Flute:
      tail = 0.15;
      break;
    case Timbre::Whistle:
      tail = 0.12;
      break;
    case Timbre::SoftSquare:
      tail = 0.12;
      break;
    case Timbre::Pad:
      tail = 0.6;
      break;
    case Timbre::Bass:
      tail = 0.12;
      break;
    case Timbre::Pluck:
      break;
  }
  Buf out = Silence(hold + tail);
  // Running phase for the timbres that add up their frequency per sample. With vibrato,
  // multiplying a changing frequency by t would make the phase drift and jump.
  double ph = 0.0;
  OnePole lp;
  for (size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / RATE;
    double v = 0.0;
    switch (timbre) {
      case Timbre::Marimba: {
        // The upper partials die within hundredths of a second, leaving the knock of the stroke
        // and then a plain sine. Holding longer only lengthens the buffer; the decay rate stays
        // the same.
        const double len = hold + tail;
        v = Perc(t, 0.002, 0.25, len) * Sine(freq * t) +
            0.35 * Perc(t, 0.001, 0.03, len) * Partial(4.0 * freq, t) +
            0.12 * Perc(t, 0.001, 0.012, len) * Partial(9.8 * freq, t);
        break;
      }
      case Timbre::Bell: {
        const double len = hold + tail;
        // brightness falls with pitch so the sidebands stay below the Nyquist limit
        const double idx = 2.2 * std::min(1.0, 700.0 / freq) * std::exp(-t / 0.25);
        v = Perc(t, 0.002, 0.55, len) * std::sin(TAU * freq * t + idx * std::sin(TAU * 3.5 * freq * t));
        break;
      }
      case Timbre::Glock: {
        const double len = hold + tail;
        v = Perc(t, 0.001, 0.4, len) * (Sine(freq * t) + 0.3 * Partial(2.76 * freq, t) * std::exp(-t / 0.1) +
                                        0.15 * Partial(5.4 * freq, t) * std::exp(-t / 0.05));
        break;
      }
      case Timbre::Flute: {
        const Adsr env{0.05, 0.1, 0.85, tail};
        // The vibrato grows over the first quarter second, so short notes stay nearly straight.
        const double vib = 1.0 + 0.006 * std::sin(TAU * 5.2 * t) * std::min(1.0, t / 0.25);
        ph += freq * vib / RATE;
        v = env.At(t, hold) * (Sine(ph) + (freq * 2.0 < RATE * 0.45 ? 0.18 * Sine(2.0 * ph) : 0.0) +
                               (freq * 3.0 < RATE * 0.45 ? 0.06 * Sine(3.0 * ph) : 0.0));
        break;
      }
      case Timbre::Whistle: {
        const Adsr env{0.03, 0.05, 0.9, tail};
        const double vib = 1.0 + 0.01 * std::sin(TAU * 6.0 * t) * std::min(1.0, t / 0.2);
        ph += freq * vib / RATE;
        v = env.At(t, hold) * Sine(ph);
        break;
      }
      case Timbre::SoftSquare: {
        const Adsr env{0.01, 0.15, 0.6, tail};
        ph += freq / RATE;
        v = env.At(t, hold) * lp.Low(Square(ph, freq, 6000.0, 9), freq * 3.5) * 0.8;
        break;
      }
      case Timbre::Pad: {
        const Adsr env{0.25, 0.3, 0.8, tail};
        // The slightly mistuned sines beat against the triangle: at 440 Hz the second one sits at
        // 441.32 Hz, a slow swell of 1.32 Hz.
        v = env.At(t, hold) * (Triangle(freq * t, freq, 3000.0) + 0.5 * Sine(freq * 1.003 * t) +
                               0.25 * Sine(2.0 * freq * 0.998 * t));
        break;
      }
      case Timbre::Bass: {
        const Adsr env{0.006, 0.2, 0.55, tail};
        v = env.At(t, hold) *
            (Sine(freq * t) + 0.35 * Sine(2.0 * freq * t) + 0.12 * Triangle(3.0 * freq * t, 3.0 * freq));
        break;
      }
      case Timbre::Pluck:
        break;
    }
    out[n] = static_cast<float>(v);
  }
  return out;
}

Buf Kick(double punch) {
  Buf out = Silence(0.35);
  double ph = 0.0;
  for (size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / RATE;
    // With punch 1 the pitch drops from 158 Hz towards 48 Hz within a few hundredths of a second;
    // that drop is the thump, and punch scales only its size, not the loudness.
    const double f = 48.0 + 110.0 * punch * std::exp(-t / 0.03);
    ph += f / RATE;
    out[n] = static_cast<float>(Perc(t, 0.001, 0.12, 0.35) * Sine(ph));
  }
  return out;
}

Buf Snare(uint32_t seed) {
  Buf out = Silence(0.25);
  Rng rng(seed);
  Svf bp;
  for (size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / RATE;
    const double noise = bp.Run(rng.Bipolar(), 2200.0, 0.9).band;
    const double body = 0.5 * Sine(185.0 * t) * Perc(t, 0.001, 0.04, 0.25);
    out[n] = static_cast<float>(Perc(t, 0.001, 0.06, 0.25) * noise * 1.6 + body);
  }
  return out;
}

Buf HiHat(uint32_t seed, double len) {
  Buf out = Silence(len + 0.02);
  Rng rng(seed);
  OnePole hp;
  for (size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / RATE;
    out[n] = static_cast<float>(Perc(t, 0.0005, len * 0.35, len + 0.02) * hp.High(rng.Bipolar(), 6500.0));
  }
  return out;
}

Buf Shaker(uint32_t seed) {
  Buf out = Silence(0.09);
  Rng rng(seed);
  Svf bp;
  for (size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / RATE;
    // The squared half sine starts and ends at zero and peaks at 45 ms, giving a swish rather than
    // a hit.
    const double env = std::sin(PI * std::min(1.0, t / 0.09));
    out[n] = static_cast<float>(env * env * bp.Run(rng.Bipolar(), 5200.0, 1.2).band);
  }
  return out;
}

// Writes a 44-byte header and the samples byte by byte, low byte first, so the result does not
// depend on the machine's byte order. Returns false when opening or writing fails.
bool WriteWav(const std::string& path, const Buf& samples) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  auto u32 = [&out](uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
    out.write(b, 4);
  };
  auto u16 = [&out](uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
    out.write(b, 2);
  };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  u32(36 + dataBytes);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(RATE);
  u32(RATE * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (float v : samples) {
    // NaN and infinity become silence, and anything beyond full scale is clipped, so the
    // conversion to 16 bits cannot overflow.
    const double c = std::isfinite(v) ? std::clamp(static_cast<double>(v), -1.0, 1.0) : 0.0;
    // Scaling by 32767 keeps both signs even: 1 gives 32767, -1 gives -32767 and 0.72 gives 23592.
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0))));
  }
  return static_cast<bool>(out);
}

}  // namespace snd

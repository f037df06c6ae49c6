// Music loops for the screens and game modes, and the end-of-level jingles.
// A loop is rendered into a ring: note tails past the end wrap to the start, so it loops without a seam.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "clips.h"

namespace snd {
namespace {

// Chooses the beat in RenderSong. Soft kicks on beats 1 and 3 with hi-hats; Light keeps those
// kicks but swaps the hi-hats for a shaker and plays the faintest snare; Drive kicks on all four
// beats, louder.
enum class Drums { Soft, Drive, Light };

// Everything that sets one loop apart. The chord count fixes its length at four beats a bar: eight
// chords at 160 bpm make 8 x 1.5 = 12 seconds. The songs below fill the fields by position, so
// reordering them here means reordering each song.
struct Song {
  double bpm;
  // One chord per bar: "bass|pad notes", e.g. "C3|E4 G4 C5".
  std::vector<std::string> chords;
  // Melody tokens "NOTE/eighths" ("E5/2", "r/1" a rest); must fill every bar exactly.
  std::string melody;
  Timbre lead;
  double leadGain;
  Timbre arp;
  Drums drums;
  // Starts both the random melody gains and the run of note and drum seeds, so a fixed value makes
  // the loop repeatable.
  uint32_t seed;
};

// Splits on whitespace runs of any length, so the double spaces between bars in the melodies are
// only for the reader. An empty string gives an empty list.
std::vector<std::string> Split(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Layers melody, pad, bass, arpeggio and drums into one buffer, then filters and levels the sum.
// Throws std::runtime_error when a melody token lacks its slash or the lengths do not add up to
// the bars.
Buf RenderSong(const Song& song) {
  const double beat = 60.0 / song.bpm;
  const double eighth = beat / 2.0;
  const double bar = beat * 4.0;
  const int bars = static_cast<int>(song.chords.size());
  // The buffer is exactly as long as the bars, with no room for tails; each Mix call here passes
  // wrap = true, so a tail running over lands on the first bar.
  Buf out = Silence(bar * bars);
  Rng rng(song.seed);

  // melody
  double t = 0.0;
  // One counter feeds melody, arpeggio and drums in turn, so repeated hits get different noise.
  // Adding a melody note shifts the seeds of everything after it and so changes their sound
  // slightly.
  uint32_t seed = song.seed * 31u;
  for (const std::string& tok : Split(song.melody)) {
    const size_t slash = tok.find('/');
    if (slash == std::string::npos) throw std::runtime_error("melody token without length: " + tok);
    const std::string name = tok.substr(0, slash);
    // At 160 bpm an eighth is 0.1875 s, so "E5/2" takes 0.375 s, of which 85 percent is held
    // before the release.
    const double len = std::stod(tok.substr(slash + 1)) * eighth;
    // A rest moves time on but uses up neither a seed nor a random gain.
    if (name != "r")
      Mix(out, Note(song.lead, NoteFreq(name), len * 0.85, seed++), t, song.leadGain * rng.Range(0.9, 1.0),
          true);
    t += len;
  }
  // The tolerance absorbs rounding in the summed lengths, while a missing or extra eighth is far
  // larger. Eight bars need 64 eighths.
  if (std::abs(t - bar * bars) > 1e-6) throw std::runtime_error("melody does not fill the loop");

  for (int b = 0; b < bars; ++b) {
    const double t0 = b * bar;
    const std::string& chord = song.chords[static_cast<size_t>(b)];
    // Each chord needs its bar sign and at least one pad note, as the arpeggio below takes a
    // remainder by the number of pad notes.
    const size_t bar_sep = chord.find('|');
    const double root = NoteFreq(chord.substr(0, bar_sep));
    const std::vector<std::string> pad = Split(chord.substr(bar_sep + 1));

    for (const std::string& p : pad) Mix(out, Note(Timbre::Pad, NoteFreq(p), bar * 0.92), t0, 0.08, true);

    // bass: root on 1 and 3, octave and fifth pick-ups on the off-beats
    Mix(out, Note(Timbre::Bass, root, beat * 1.2), t0, 0.32, true);
    // At 160 bpm the four bass notes fall at 0, 0.5625, 0.75 and 1.3125 s of the 1.5 s bar.
    // Doubling the root gives the octave, 1.5 times gives the fifth.
    Mix(out, Note(Timbre::Bass, root * 2.0, eighth * 0.6), t0 + 3 * eighth, 0.2, true);
    Mix(out, Note(Timbre::Bass, root, beat * 1.2), t0 + 2 * beat, 0.28, true);
    Mix(out, Note(Timbre::Bass, root * 1.5, eighth * 0.6), t0 + 7 * eighth, 0.2, true);

    // arpeggio of the pad notes an octave up, on eighths
    for (int e = 0; e < 8; ++e) {
      // The index runs 0, 1, 2, 1 twice a bar: "E4 G4 C5" plays E5 G5 C6 G5 after the doubling
      // below. The remainder keeps chords of fewer notes in range.
      const std::string& p = pad[static_cast<size_t>((e % 4 == 3 ? 1 : e % 4) % pad.size())];
      const double f = NoteFreq(p) * 2.0;
      Mix(out, Note(song.arp, f, eighth * 0.7, seed++), t0 + e * eighth, (e % 2 ? 0.07 : 0.1), true);
    }

    // drums
    for (int q = 0; q < 4; ++q) {
      const double tq = t0 + q * beat;
      // q counts beats from 0, so even values are beats 1 and 3, and the snare's odd ones are 2
      // and 4.
      const bool kick = song.drums == Drums::Drive || q % 2 == 0;
      if (kick)
        Mix(out, Kick(song.drums == Drums::Drive ? 1.0 : 0.7), tq, song.drums == Drums::Drive ? 0.32 : 0.24,
            true);
      if (q % 2 == 1 && song.drums != Drums::Light)
        Mix(out, Snare(seed++), tq, song.drums == Drums::Drive ? 0.13 : 0.09, true);
      if (q % 2 == 1 && song.drums == Drums::Light) Mix(out, Snare(seed++), tq, 0.05, true);
      for (int h = 0; h < 2; ++h) {
        const double th = tq + h * eighth;
        if (song.drums == Drums::Light)
          Mix(out, Shaker(seed++), th, h ? 0.07 : 0.04, true);
        else
          Mix(out, HiHat(seed++, h ? 0.06 : 0.035), th, h ? 0.045 : 0.028, true);
      }
    }
    // An extra kick on the last eighth of every second bar pushes into the next one.
    if (song.drums == Drums::Drive && b % 2 == 1) Mix(out, Kick(0.8), t0 + 7 * eighth, 0.22, true);
  }

  // a gentle low-pass takes the edge off the top (run twice round the ring so the start is settled)
  OnePole lp, dc;
  // The first pass only brings the filters to the state they have at the loop's end. Storing its
  // output too would filter the music twice.
  for (int pass = 0; pass < 2; ++pass)
    for (float& v : out) {
      const double y = dc.High(lp.Low(v, 6500.0), 25.0);
      if (pass == 1) v = static_cast<float>(y);
    }
  // Must follow the filters, since they change the peak.
  Normalize(out, 0.72);
  return out;
}

// Note lengths count in steps, but chordAt, chordHold and tail are seconds, so changing step means
// moving the chord too. Nothing wraps here: a jingle plays once, and Mix drops whatever runs past
// the end.
Buf Jingle(std::initializer_list<std::pair<const char*, double>> notes, double step, Timbre lead,
           std::initializer_list<const char*> chord, double chordAt, double chordHold, double tail) {
  double len = 0.0;
  for (const auto& n : notes) len += n.second * step;
  // Room for whichever ends later, melody or chord. For the win jingle the melody takes 13 x 0.13
  // = 1.69 s and the chord ends at 1.78 s, so the buffer is 2.58 s.
  Buf out = Silence(std::max(len, chordAt + chordHold) + tail);
  double t = 0.0;
  uint32_t seed = 5;
  for (const auto& n : notes) {
    // Comparing through std::string compares the text; comparing the two pointers would not.
    if (std::string(n.first) != "r")
      Mix(out, Note(lead, NoteFreq(n.first), n.second * step * 0.9, seed++), t, 0.6);
    t += n.second * step;
  }
  // The pad takes 0.25 s to swell, so a short marimba stroke on the same note marks the moment the
  // chord enters.
  for (const char* c : chord) {
    Mix(out, Note(Timbre::Pad, NoteFreq(c), chordHold), chordAt, 0.16);
    Mix(out, Note(Timbre::Marimba, NoteFreq(c), 0.1, seed++), chordAt, 0.18);
  }
  Normalize(out, 0.8);
  // Brings the first and last samples to zero, so playback starts and stops without a click.
  FadeEdges(out, 2.0, 60.0);
  return out;
}

}  // namespace

Buf MusicHome() {
  return RenderSong({160.0,
                     {"C3|E4 G4 C5", "G2|D4 G4 B4", "A2|E4 A4 C5", "F2|F4 A4 C5", "C3|E4 G4 C5",
                      "G2|D4 G4 B4", "A2|E4 A4 C5", "F2|F4 A4 C5"},
                     "E5/2 G5/2 C6/3 B5/1  D6/2 B5/2 G5/3 r/1  C6/2 A5/2 E5/2 A5/2  F5/3 G5/1 A5/2 C6/2 "
                     "G5/2 E5/2 G5/2 C6/2  B5/2 D6/2 G6/3 F6/1  E6/2 C6/2 A5/2 B5/2  A5/2 G5/2 F5/2 D5/2",
                     Timbre::Marimba,
                     0.75,
                     Timbre::Pluck,
                     Drums::Soft,
                     101});
}

// The last chord has Bb4 where bar 4 has C5, turning C major into a seventh chord that leads back
// to the opening F.
Buf MusicMap() {
  return RenderSong({150.0,
                     {"F2|F4 A4 C5", "D3|D4 F4 A4", "Bb2|D4 F4 Bb4", "C3|E4 G4 C5", "F2|F4 A4 C5",
                      "D3|D4 F4 A4", "Bb2|D4 F4 Bb4", "C3|E4 G4 Bb4"},
                     "C5/2 F5/2 A5/4  D5/2 F5/2 A5/2 G5/2  F5/3 D5/1 Bb4/2 D5/2  C5/2 E5/2 G5/4 "
                     "A5/2 C6/2 A5/2 F5/2  D6/3 C6/1 A5/4  Bb5/2 A5/2 G5/2 F5/2  G5/2 E5/2 C5/4",
                     Timbre::Flute,
                     0.5,
                     Timbre::Pluck,
                     Drums::Light,
                     102});
}

Buf MusicGameOrder() {
  return RenderSong(
      {168.0,
       {"G2|D4 G4 B4", "E2|E4 G4 B4", "C3|E4 G4 C5", "D3|D4 F#4 A4", "G2|D4 G4 B4", "E2|E4 G4 B4",
        "C3|E4 G4 C5", "D3|D4 F#4 A4"},
       "G5/1 A5/1 B5/2 D6/2 B5/2  G5/2 E5/2 B4/2 E5/2  C5/1 D5/1 E5/2 G5/2 E5/2  F#5/2 A5/2 D6/3 r/1 "
       "B5/1 C6/1 D6/2 B5/2 G5/2  E6/2 D6/2 B5/2 G5/2  E5/2 G5/2 C6/2 B5/2  A5/2 F#5/2 D5/2 F#5/2",
       Timbre::Pluck,
       0.8,
       Timbre::Marimba,
       Drums::Soft,
       103});
}

// The G# in the E chords makes them major, which pulls back to A minor each fourth bar and at the
// loop point.
Buf MusicGameBoss() {
  return RenderSong(
      {172.0,
       {"A2|E4 A4 C5", "F2|F4 A4 C5", "G2|D4 G4 B4", "E2|E4 G#4 B4", "A2|E4 A4 C5", "F2|F4 A4 C5",
        "G2|D4 G4 B4", "E2|E4 G#4 B4"},
       "A4/1 C5/1 E5/1 A5/1 G5/2 E5/2  F5/1 E5/1 C5/2 A4/2 C5/2  D5/1 G5/1 B5/2 A5/1 G5/1 D5/2  "
       "E5/2 G#5/2 B5/3 r/1  A5/1 C6/1 B5/1 A5/1 E5/2 A5/2  F5/2 A5/2 C6/2 A5/2  "
       "B5/1 A5/1 G5/2 D5/2 G5/2  G#5/2 B5/2 E5/2 G#4/2",
       Timbre::SoftSquare,
       0.42,
       Timbre::Pluck,
       Drums::Drive,
       104});
}

Buf MusicGamePopsicle() {
  return RenderSong({160.0,
                     {"D3|D4 F#4 A4", "B2|D4 F#4 B4", "G2|D4 G4 B4", "A2|C#4 E4 A4", "D3|D4 F#4 A4",
                      "B2|D4 F#4 B4", "G2|D4 G4 B4", "A2|C#4 E4 A4"},
                     "F#5/2 A5/2 D6/2 A5/2  B5/3 A5/1 F#5/4  G5/2 B5/2 D6/2 B5/2  C#6/2 E6/2 A5/4  "
                     "D6/2 F#6/2 E6/2 D6/2  B5/2 D6/2 F#5/4  G5/2 A5/2 B5/2 D6/2  E6/3 C#6/1 A5/2 E5/2",
                     Timbre::Bell,
                     0.55,
                     Timbre::Pluck,
                     Drums::Light,
                     105});
}

// In note names a capital B is the note and a small b the flat, so "Bb5" is B flat.
Buf MusicGameClearJuice() {
  return RenderSong(
      {156.0,
       {"Eb3|Eb4 G4 Bb4", "C3|Eb4 G4 C5", "Ab2|Eb4 Ab4 C5", "Bb2|D4 F4 Bb4", "Eb3|Eb4 G4 Bb4", "C3|Eb4 G4 C5",
        "Ab2|Eb4 Ab4 C5", "Bb2|D4 F4 Bb4"},
       "Eb5/2 G5/2 Bb5/2 G5/2  C6/3 Bb5/1 G5/4  Ab5/2 C6/2 Eb6/2 C6/2  D6/2 Bb5/2 F5/4  "
       "G5/1 Ab5/1 Bb5/2 Eb6/2 Bb5/2  C6/2 Eb6/2 G5/4  Ab5/2 G5/2 F5/2 Eb5/2  F5/2 Bb4/2 D5/2 F5/2",
       Timbre::Whistle,
       0.4,
       Timbre::Marimba,
       Drums::Soft,
       106});
}

// The chord enters at 0.78 s, six steps in, on the rest before the last two notes.
Buf JingleWin() {
  return Jingle({{"G4", 1}, {"C5", 1}, {"E5", 1}, {"G5", 1}, {"C6", 2}, {"r", 1}, {"G5", 1}, {"C6", 5}}, 0.13,
                Timbre::Marimba, {"C4", "E4", "G4", "C5"}, 0.78, 1.0, 0.8);
}

// The chord enters at 1.2 s, together with the long C#5, which rubs against the chord's C natural.
Buf JingleLose() {
  return Jingle({{"E5", 2}, {"D#5", 2}, {"D5", 2}, {"C#5", 6}}, 0.2, Timbre::Flute, {"A3", "C4", "E4"}, 1.2,
                0.9, 0.7);
}

// The chord enters at 1.76 s, step 16, one step after the first C7. It ends at 2.76 s, later than
// the melody's 2.53 s, and so sets the length.
Buf JingleBonus() {
  return Jingle({{"C5", 1},
                 {"E5", 1},
                 {"G5", 1},
                 {"C6", 1},
                 {"F5", 1},
                 {"A5", 1},
                 {"C6", 1},
                 {"F6", 1},
                 {"G5", 1},
                 {"B5", 1},
                 {"D6", 1},
                 {"G6", 1},
                 {"C6", 1},
                 {"E6", 1},
                 {"G6", 1},
                 {"C7", 3},
                 {"G6", 1},
                 {"C7", 4}},
                0.11, Timbre::Bell, {"C4", "G4", "C5", "E5"}, 1.76, 1.0, 0.9);
}

}  // namespace snd

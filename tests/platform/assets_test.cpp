// Checks of the shipped sprite and sound files against their index files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/asset_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = NW_ASSET_DIR;

// Opens in binary mode so that WAV bytes and lengths arrive unchanged. A file that can't be opened
// gives an empty string, which the callers then report in their own way: "no element" from
// ScanSvg, no value from ReadWav, null from ReadIndex.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Parses with exceptions turned off, so broken or missing JSON comes back as a null value. The
// fixtures' is_object check then fails with a readable message instead of an exception.
json ReadIndex(const fs::path& p) {
  const std::string text = ReadFile(p);
  json j = json::parse(text, nullptr, false);
  return j.is_discarded() ? json() : j;
}

// What a cheap look at an SVG text finds: whether the tags nest, the root and its viewBox,
// and the constructs the game's rasterizer does not draw.
struct SvgScan {
  // Set only when ScanSvg reaches its end without a fault. While it is false, the other fields
  // hold whatever was gathered before the fault.
  bool wellFormed = false;
  std::string error;
  std::string root;
  // The root's numbers in order: left, top, width, height. Reading stops at the first thing that
  // is not a number, so the values must be separated by blanks.
  std::vector<double> viewBox;
  std::set<std::string> elements;
  std::set<std::string> ids;
  // Ids named in url(#...) inside attribute values. They are compared with ids only after the
  // whole scan, so a reference may stand before its definition.
  std::set<std::string> urlRefs;
  std::vector<std::string> unitlessGradients;  // gradients whose coordinates would come out flat
};

// Takes the text between the angle brackets, skips the element name and collects name="value"
// pairs until something doesn't fit that form. For circle r="2"/ it returns r = 2, then finds only
// the slash and stops.
std::map<std::string, std::string> Attributes(const std::string& tag) {
  std::map<std::string, std::string> out;
  size_t i = tag.find_first_of(" \t\r\n");
  while (i != std::string::npos && i < tag.size()) {
    const size_t nameStart = tag.find_first_not_of(" \t\r\n/", i);
    if (nameStart == std::string::npos) break;
    const size_t eq = tag.find('=', nameStart);
    if (eq == std::string::npos) break;
    const size_t q = tag.find_first_of("\"'", eq);
    if (q == std::string::npos) break;
    // The value ends at the same kind of quote that opened it, so the other kind may appear
    // inside.
    const size_t qe = tag.find(tag[q], q + 1);
    if (qe == std::string::npos) break;
    std::string name = tag.substr(nameStart, eq - nameStart);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    out[name] = tag.substr(q + 1, qe - q - 1);
    i = qe + 1;
  }
  return out;
}

// Walks from one '<' to the next, keeping the names of the open elements on a stack. It returns at
// the first fault, and text between tags is ignored.
SvgScan ScanSvg(const std::string& text) {
  SvgScan scan;
  // Returns a copy of what was found so far, with the reason set and wellFormed still false.
  auto fail = [&scan](const std::string& why) {
    scan.error = why;
    return scan;
  };
  std::vector<std::string> stack;
  size_t i = 0;
  bool sawRoot = false;
  while ((i = text.find('<', i)) != std::string::npos) {
    // Must be tested before the "<!" case below, which would match a comment too and end it at the
    // first '>', even one inside the comment.
    if (text.compare(i, 4, "<!--") == 0) {
      const size_t e = text.find("-->", i);
      if (e == std::string::npos) return fail("open comment");
      i = e + 3;
      continue;
    }
    if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
      const size_t e = text.find('>', i);
      if (e == std::string::npos) return fail("open declaration");
      i = e + 1;
      continue;
    }
    // find the tag's end outside quotes
    size_t e = i + 1;
    // Holds the quote character that is open, or 0 outside quotes. A '>' inside a value, as in
    // d="M0,0 >", therefore doesn't end the tag.
    char quote = 0;
    for (; e < text.size(); ++e) {
      if (quote) {
        if (text[e] == quote) quote = 0;
      } else if (text[e] == '"' || text[e] == '\'') {
        quote = text[e];
      } else if (text[e] == '>') {
        break;
      }
    }
    if (e >= text.size()) return fail("unterminated tag");
    const std::string tag = text.substr(i + 1, e - i - 1);
    i = e + 1;
    if (!tag.empty() && tag[0] == '/') {
      // With no blank after the name, the search gives npos and substr takes everything to the
      // end, so "/g" and "/g " both yield "g".
      const std::string name = tag.substr(1, tag.find_first_of(" \t\r\n", 1) - 1);
      // A closing tag must match the innermost open element. In <g><defs></g> the top of the stack
      // is defs, so the crossed tag is caught here.
      if (stack.empty() || stack.back() != name) return fail("unexpected </" + name + ">");
      stack.pop_back();
      continue;
    }
    const bool selfClosing = !tag.empty() && tag.back() == '/';
    const std::string name = tag.substr(0, tag.find_first_of(" \t\r\n/"));
    if (name.empty()) return fail("empty tag");
    // The stack is empty before the root opens and again after it closes; sawRoot tells the two
    // apart, so a second top-level element is refused.
    if (stack.empty()) {
      if (sawRoot) return fail("second root element");
      sawRoot = true;
      scan.root = name;
    }
    scan.elements.insert(name);
    const auto attrs = Attributes(tag);
    // The element has not been pushed yet, so an empty stack means this is the root. A viewBox on
    // a nested element is ignored.
    if (stack.empty() && attrs.count("viewBox")) {
      std::istringstream vb(attrs.at("viewBox"));
      double v;
      while (vb >> v) scan.viewBox.push_back(v);
    }
    if (attrs.count("id")) scan.ids.insert(attrs.at("id"));
    for (const auto& [k, v] : attrs) {
      size_t u = 0;
      // One value may hold several references. For "url(#a)" the id starts 5 characters in and the
      // bracket is at 6, which leaves the length 6 - 0 - 5 = 1. Without a closing bracket the rest
      // of the value is taken and the search ends.
      while ((u = v.find("url(#", u)) != std::string::npos) {
        const size_t close = v.find(')', u);
        scan.urlRefs.insert(v.substr(u + 5, close - u - 5));
        u = close;
      }
    }
    if (name == "linearGradient" || name == "radialGradient") {
      const bool user = attrs.count("gradientUnits") && attrs.at("gradientUnits") == "userSpaceOnUse";
      for (const char* c : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
        // A coordinate is recorded unless it is "0", a percentage, or in user space. x2="1" on its
        // own is recorded, while x2="40" with userSpaceOnUse is not. A gradient is listed once for
        // each such coordinate, so its id can repeat.
        if (!user && attrs.count(c) && attrs.at(c).find('%') == std::string::npos && attrs.at(c) != "0")
          scan.unitlessGradients.push_back(attrs.count("id") ? attrs.at("id") : name);
      }
    }
    // Pushed last, because the root checks above rely on the stack showing only the element's
    // ancestors.
    if (!selfClosing) stack.push_back(name);
  }
  if (!sawRoot) return fail("no element");
  if (!stack.empty()) return fail("unclosed <" + stack.back() + ">");
  scan.wellFormed = true;
  return scan;
}

TEST(SvgScanTest, FindsTheFaultsThatBreakASprite) {
  struct Case {
    const char* what;
    const char* text;
    bool wellFormed;
    size_t viewBoxNumbers;
    size_t unitless;
  };
  const Case cases[] = {
      {"good", "<svg viewBox=\"0 0 100 100\"><!-- c --><g><circle r=\"2\"/></g></svg>", true, 4, 0},
      {"no viewBox", "<svg width=\"10\"><rect/></svg>", true, 0, 0},
      {"unclosed group", "<svg viewBox=\"0 0 1 1\"><g><rect/></svg>", false, 4, 0},
      {"crossed tags", "<svg viewBox=\"0 0 1 1\"><g><defs></g></defs></svg>", false, 4, 0},
      {"unterminated tag", "<svg viewBox=\"0 0 1 1\"><rect x=\"1\"", false, 0, 0},
      {"quoted bracket", "<svg viewBox=\"0 0 1 1\"><path d=\"M0,0 >\"/></svg>", true, 4, 0},
      {"flat gradient", "<svg viewBox=\"0 0 1 1\"><linearGradient id=\"a\" x2=\"1\"/></svg>", true, 4, 1},
      {"user-space gradient",
       "<svg viewBox=\"0 0 1 1\"><linearGradient id=\"a\" x2=\"40\" gradientUnits=\"userSpaceOnUse\"/></svg>",
       true, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SvgScan s = ScanSvg(c.text);
    EXPECT_EQ(s.wellFormed, c.wellFormed) << s.error;
    // A broken text leaves the scan partly filled, so the root and the counts are compared only
    // for the well-formed cases.
    if (!c.wellFormed) continue;
    EXPECT_EQ(s.root, "svg");
    EXPECT_EQ(s.viewBox.size(), c.viewBoxNumbers);
    EXPECT_EQ(s.unitlessGradients.size(), c.unitless);
  }
}

class SpriteAssets : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can take a non-empty
  // object for granted.
  void SetUp() override {
    index = ReadIndex(kAssets / "sprites" / "index.json");
    ASSERT_TRUE(index.is_object() && !index.empty()) << "assets/sprites/index.json missing or not an object";
  }
  json index;
};

// One sprite entry; the assertions end this entry's check only.
void CheckSprite(const std::string& name, const json& e) {
  SCOPED_TRACE(name);
  ASSERT_TRUE(e.is_object());
  // The key is checked before it is read, because indexing a const JSON object with a missing key
  // is undefined. The assertion leaves the function before that can happen.
  ASSERT_TRUE(e.contains("file") && e["file"].is_string());
  EXPECT_EQ(e["file"].get<std::string>(), name + ".svg");
  // A missing text falls back to "" and fails in the same way as an empty one.
  EXPECT_FALSE(e.value("description", "").empty());
  EXPECT_FALSE(e.value("used_by", "").empty());
  ASSERT_TRUE(e.contains("size") && e["size"].is_array() && e["size"].size() == 2);
  EXPECT_GT(e["size"][0].get<double>(), 0.0);
  EXPECT_GT(e["size"][1].get<double>(), 0.0);

  const fs::path file = kAssets / "sprites" / e["file"].get<std::string>();
  ASSERT_TRUE(fs::is_regular_file(file)) << file;
  const SvgScan s = ScanSvg(ReadFile(file));
  ASSERT_TRUE(s.wellFormed) << s.error;
  EXPECT_EQ(s.root, "svg");
  // Fatal, since the width and height are read by index just below.
  ASSERT_EQ(s.viewBox.size(), 4u);
  EXPECT_GT(s.viewBox[2], 0.0);
  EXPECT_GT(s.viewBox[3], 0.0);
  // the sprite's shape matches the size it is drawn at
  const double aspect = s.viewBox[2] / s.viewBox[3];
  const double want = e["size"][0].get<double>() / e["size"][1].get<double>();
  // The tolerance is two percent of the wanted ratio. A size of [2, 1] wants 2.0 and accepts a
  // viewBox ratio from 1.96 to 2.04.
  EXPECT_NEAR(aspect, want, 0.02 * want);
  EXPECT_EQ(s.elements.count("text"), 0u) << "text is not drawn";
  EXPECT_EQ(s.elements.count("image"), 0u);
  EXPECT_EQ(s.elements.count("use"), 0u);
  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(s.unitlessGradients.empty()) << "gradient drawn flat: " << s.unitlessGradients.front();
  for (const std::string& ref : s.urlRefs) EXPECT_TRUE(s.ids.count(ref)) << "url(#" << ref << ") undefined";
}

TEST_F(SpriteAssets, EveryListedSpriteIsAnSvgTheRasterizerCanDraw) {
  for (const auto& [name, e] : index.items()) CheckSprite(name, e);
}

// The reverse of the check above: it finds SVG files that were added to the folder without an
// index entry.
TEST_F(SpriteAssets, EverySvgInTheFolderIsListed) {
  std::set<std::string> listed;
  for (const auto& [name, e] : index.items()) listed.insert(e.value("file", ""));
  for (const auto& f : fs::directory_iterator(kAssets / "sprites")) {
    if (f.path().extension() == ".svg") {
      EXPECT_TRUE(listed.count(f.path().filename().string())) << f.path();
    }
  }
}

TEST_F(SpriteAssets, TheGameArraysAreCompleteAndInOrder) {
  // arrays indexed by colour, counter or enumeration value: each needs every slot, once
  const std::map<std::string, int> needed = {
      {"TileSpawner.matchObjectSprite", 6},   {"TileSpawner.rowBreakerSprite", 6},
      {"TileSpawner.columnBreakerSprite", 6}, {"TileSpawner.bombBreakerSprite", 6},
      {"TileSpawner.xBreakerSprite", 6},      {"TileSpawner.fountainSprite", 24},
      {"TileSpawner.honeyCombSprite", 4},     {"TileSpawner.coconutSprite", 2},
      {"GridSpawner.mainSpriteGrid", 2},      {"GridSpawner.staticSpriteGrid", 4},
      {"GridSpawner.dynamicSpriteGrid", 7},   {"GridSpawner.colorChangerSprite", 6},
      {"BorderPainter.borderSprite", 12},     {"PopsicleController.popsicleSprites", 2},
  };
  // Array name, then slot, then sprite name. The inner map is sorted by slot, which lets the loop
  // below find gaps by counting.
  std::map<std::string, std::map<int, std::string>> arrays;
  for (const auto& [name, e] : index.items()) {
    // Sprites that don't belong to an array carry no slot and are passed over.
    if (!e.contains("field") || !e.contains("index")) continue;
    const std::string field = e["field"].get<std::string>();
    const int i = e["index"].get<int>();
    // emplace keeps the first sprite of a slot and reports false for a second one, so the
    // duplicate is caught instead of replacing it.
    EXPECT_TRUE(arrays[field].emplace(i, name).second) << field << "[" << i << "] twice";
  }
  for (const auto& [field, slots] : arrays) {
    SCOPED_TRACE(field);
    // Slots must run 0, 1, 2 and so on. With slots 0 and 2, the second step compares 2 with 1 and
    // fails.
    int expect = 0;
    for (const auto& [i, name] : slots) EXPECT_EQ(i, expect++) << "gap before " << name;
  }
  for (const auto& [field, count] : needed) {
    SCOPED_TRACE(field);
    // More slots than needed are accepted. Indexing creates an empty entry for an array the index
    // doesn't mention, so its size is 0 and the check fails.
    EXPECT_GE(static_cast<int>(arrays[field].size()), count);
  }
}

// A WAV header read back: the parts the sound back-end relies on.
struct WavInfo {
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0, dataBytes = 0;
  size_t fileBytes = 0;
  // True once one sample lies beyond 300 in either direction; quieter content counts as silence.
  bool nonSilent = false;
};

// Accepts only the plain 44-byte layout, with the format chunk at byte 12 and the data chunk at
// byte 36. A file with another chunk between them gives no value.
std::optional<WavInfo> ReadWav(const fs::path& p) {
  const std::string b = ReadFile(p);
  // Low byte first. The bytes go through uint8_t so that values from 0x80 up are not
  // sign-extended; 0x22 then 0x56 reads as 0x5622, which is 22050.
  auto u16 = [&b](size_t o) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[o]) | static_cast<uint8_t>(b[o + 1]) << 8);
  };
  auto u32 = [&](size_t o) {
    return static_cast<uint32_t>(u16(o) | static_cast<uint32_t>(u16(o + 2)) << 16);
  };
  // The length is tested first, so the fixed offsets read below all lie inside the file.
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0 ||
      b.compare(12, 4, "fmt ") != 0 || b.compare(36, 4, "data") != 0)
    return std::nullopt;
  WavInfo w;
  w.format = u16(20);
  w.channels = u16(22);
  w.rate = u32(24);
  w.bits = u16(34);
  w.dataBytes = u32(40);
  w.fileBytes = b.size();
  // Moves one 16-bit sample at a time and stops at the first loud one. The o + 1 bound keeps the
  // second byte in range when the length is odd.
  for (size_t o = 44; o + 1 < b.size(); o += 2) {
    const int16_t v = static_cast<int16_t>(u16(o));
    if (v > 300 || v < -300) {
      w.nonSilent = true;
      break;
    }
  }
  return w;
}

class SoundAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    index = ReadIndex(kAssets / "sounds" / "index.json");
    ASSERT_TRUE(index.is_object() && !index.empty()) << "assets/sounds/index.json missing or not an object";
  }
  json index;
};

void CheckClip(const std::string& name, const json& e) {
  SCOPED_TRACE(name);
  ASSERT_TRUE(e.contains("file") && e["file"].is_string());
  EXPECT_EQ(e["file"].get<std::string>(), name + ".wav");
  ASSERT_TRUE(e.contains("plays") && e["plays"].is_array() && !e["plays"].empty());
  const auto w = ReadWav(kAssets / "sounds" / e["file"].get<std::string>());
  ASSERT_TRUE(w.has_value()) << "not a WAV file";
  EXPECT_EQ(w->format, 1);
  EXPECT_EQ(w->channels, 1);
  EXPECT_EQ(w->bits, 16);
  EXPECT_EQ(w->rate, 22050u);
  // The data must run exactly to the end of the file: a cut-off clip or extra chunks after the
  // samples fail.
  EXPECT_EQ(w->dataBytes + 44u, w->fileBytes);
  EXPECT_TRUE(w->nonSilent);
  // Two bytes a sample on one channel, so 88200 data bytes make 2 seconds.
  const double seconds = w->dataBytes / 2.0 / 22050.0;
  // An entry without "loop" is treated as a one-shot and gets the shorter limit.
  if (e.value("loop", false)) {
    EXPECT_GE(seconds, 8.0);
    EXPECT_LE(seconds, 16.0);
  } else {
    EXPECT_LE(seconds, 4.0);
  }
}

TEST_F(SoundAssets, EveryListedClipIsAnAudible22kMonoWav) {
  for (const auto& [name, e] : index.items()) CheckClip(name, e);
}

TEST_F(SoundAssets, ThePlayersArraysAreFilledAndTheFolderStaysSmall) {
  // indices each player array uses; the swap array leaves its unused slots empty
  const std::map<std::string, std::set<int>> needed = {
      {"SoundController.soundClips", {0, 1, 2, 3, 4}},
      {"SoundController.swapItemSoundClips", {0, 1, 2, 5, 8}},
      {"SoundController.eatItemSoundClips", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"SoundController.popupSoundClips", {0, 1, 2, 3, 4}},
      {"SoundController.bossSoundClips", {0, 1, 2, 3}},
      {"SoundController.starOutClips", {0, 1, 2}},
      {"MusicController.musicClips", {0, 1}},
      {"MusicController.gameBg", {0, 1, 2, 3}},
      {"MusicController.endGamePlay", {0, 1, 2}},
  };
  std::map<std::string, std::set<int>> found;
  std::set<std::string> files;
  for (const auto& [name, e] : index.items()) {
    const std::string array = e.value("array", "");
    const int i = e.value("index", -1);
    EXPECT_TRUE(found[array].insert(i).second) << array << "[" << i << "] twice";
    files.insert(e.value("file", ""));
  }
  // Compared for equality, unlike the sprite arrays, so an extra slot or an unknown array fails as
  // well. An entry with no array or index lands under "" at -1 and fails here too.
  EXPECT_EQ(found, needed);

  // Adds up everything in the folder, the index included, against a limit of 6 MiB.
  uintmax_t total = 0;
  for (const auto& f : fs::directory_iterator(kAssets / "sounds")) {
    total += f.file_size();
    if (f.path().extension() == ".wav") {
      EXPECT_TRUE(files.count(f.path().filename().string())) << f.path();
    }
  }
  EXPECT_LT(total, 6u * 1024u * 1024u);
}

}  // namespace

namespace {

// An installed game keeps its assets in <prefix>/share/nectarwhirl/assets beside <prefix>/bin.
TEST(InstalledAssets, FoundBesideTheProgramOnlyWhenTheFolderExists) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path prefix = fs::temp_directory_path() / ("nw-install-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same id may have left; a leftover assets folder would
  // break the first check.
  fs::remove_all(prefix);
  fs::create_directories(prefix / "bin");
  // The program file itself is never created. Only the assets folder decides the answer, which is
  // empty now and filled once that folder exists.
  EXPECT_TRUE(nw::InstalledAssetDir(prefix / "bin" / "nectarwhirl").empty());
  fs::create_directories(prefix / "share" / "nectarwhirl" / "assets");
  EXPECT_EQ(nw::InstalledAssetDir(prefix / "bin" / "nectarwhirl"),
            prefix / "share" / "nectarwhirl" / "assets");
  EXPECT_TRUE(nw::InstalledAssetDir({}).empty());
  fs::remove_all(prefix);
}

}  // namespace

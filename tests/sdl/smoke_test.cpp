// The nectarwhirl executable: starts, shows something, saves its last frame; options.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game_board.h"
#include "platform/prefs/data_dir.h"
#include "sdl_fixture.h"

extern char** environ;

namespace {

struct GameRun {
  int exitCode = -1;
  std::string out, err;
};

// This environment and the extra settings, with leak detection off: SDL's system libraries leak
// a little at exit.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env = extra;
  std::string asan = "ASAN_OPTIONS=detect_leaks=0";
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("ASAN_OPTIONS=", 0) == 0) {
      asan = v + ":detect_leaks=0";
    } else {
      env.push_back(v);
    }
  }
  env.push_back(asan);
  return env;
}

// Runs the game without a shell, its output kept in files of dir; extraEnv entries are NAME=VALUE.
// Without --data-dir the game keeps its settings in dir/data, not in the user's own folder (and
// games of tests running side by side do not share one).
GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& dir,
                const std::vector<std::string>& extraEnv = {}) {
  std::vector<std::string> withData = extraEnv;
  withData.push_back(std::string(nw::kDataDirEnv) + "=" + (dir / "data").string());
  std::vector<std::string> env = ChildEnvironment(withData);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> all{NW_GAME_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string outFile = (dir / "out.txt").string(), errFile = (dir / "err.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  GameRun r;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  auto slurp = [](const std::string& f) {
    std::ifstream in(f);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  r.out = slurp(outFile);
  r.err = slurp(errFile);
  return r;
}

constexpr int kWidth = 480, kHeight = 854;

// The game run for a few seconds on a level with the picture of its last frame: past the level's
// target panel (gone at 2.8 s), the board's entry (1 s after it) and, on an order level, the
// customers sitting down (each pulses its pieces for 1.06 s, the third from 7.1 s), with room for
// a slow machine; the game's clock runs behind the wall clock, so the move hint of an order level
// (10.7 s) has not begun.
struct Shot {
  GameRun run;
  nw::sdl::Image image;
};
// The pictures of the board are taken without the tutorial levels' lessons, unless asked.
Shot RunAndShoot(const nw::test::TempDir& dir, const std::vector<std::string>& extraArgs,
                 const std::vector<std::string>& extraEnv = {}, bool lessons = false) {
  std::filesystem::path shot = dir.path() / "shot.png";
  // Long enough for the level's opening to let the board in on a busy machine too.
  std::vector<std::string> args{"--quit-after", "10.5",       "--screenshot",
                                shot.string(),  "--data-dir", (dir.path() / "data").string(),
                                "--seed",       "7"};
  if (!lessons) args.push_back("--no-lessons");
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  Shot s;
  s.run = RunGame(args, dir.path(), extraEnv);
  s.image = nw::test::LoadPng(shot.string());
  return s;
}

std::string CellName(const nw::test::CellSpot& c) {
  return std::to_string(c.column) + "_" + std::to_string(c.row);
}

// The colour the picture shows at a world point of the board.
nw::test::Rgb ColourAt(const nw::test::BoardView& board, const nw::sdl::Image& image, nw::Vec3 world) {
  int x = 0, y = 0;
  board.PixelOf(world, x, y);
  return nw::test::RgbOf(image.At(x, y));
}

// The frame band's colour a little outside the board edge, near a corner and at the middle of the
// same edge: along an edge the band looks the same, up to the rounded corner.
struct EdgeProbe {
  const char* what;
  nw::Vec3 nearCorner, middle;
};

TEST(Game, StartsAndSavesAPictureOfTheBoardOfLevel1) {
  nw::test::TempDir dir;
  Shot s = RunAndShoot(dir, {"--level", "1"});
  ASSERT_EQ(s.run.exitCode, 0) << s.run.err;
  ASSERT_EQ(s.image.width, kWidth);
  ASSERT_EQ(s.image.height, kHeight);

  const nw::test::BoardView board = nw::test::BoardLayout(
      GamePlayScene::FileSource(std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json"), 1, kWidth,
      kHeight);
  const std::vector<nw::test::CellSpot>& cells = board.cells;
  ASSERT_EQ(cells.size(), 49u) << "level 1 is a full 7 x 7 board";
  std::set<char> fruits;
  for (const nw::test::CellSpot& c : cells) {
    const char f = nw::test::FruitIn(s.image, c.x, c.y);
    EXPECT_NE(f, '-') << "no piece drawn at cell " << CellName(c) << " (" << c.x << ", " << c.y << ")";
    fruits.insert(f);
  }
  EXPECT_GE(fruits.size(), 4u) << "level 1 deals five colours";

  // The frame: the board's outer edges, from the cells at its corners.
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (const nw::test::CellSpot& c : cells) {
    left = std::min(left, c.world.x - 0.5f);
    right = std::max(right, c.world.x + 0.5f);
    bottom = std::min(bottom, c.world.y - 0.5f);
    top = std::max(top, c.world.y + 0.5f);
  }
  const float out = 0.05f, along = 0.25f, midX = (left + right) / 2, midY = (bottom + top) / 2;
  const EdgeProbe probes[] = {
      {"top edge by the top left corner", {left + along, top + out, 0}, {midX, top + out, 0}},
      {"top edge by the top right corner", {right - along, top + out, 0}, {midX, top + out, 0}},
      {"bottom edge by the bottom left corner", {left + along, bottom - out, 0}, {midX, bottom - out, 0}},
      {"bottom edge by the bottom right corner", {right - along, bottom - out, 0}, {midX, bottom - out, 0}},
      {"left edge by the top left corner", {left - out, top - along, 0}, {left - out, midY, 0}},
      {"left edge by the bottom left corner", {left - out, bottom + along, 0}, {left - out, midY, 0}},
      {"right edge by the top right corner", {right + out, top - along, 0}, {right + out, midY, 0}},
      {"right edge by the bottom right corner", {right + out, bottom + along, 0}, {right + out, midY, 0}},
  };
  const nw::test::Rgb background = nw::test::RgbOf(s.image.At(2, 2));
  const auto pixel = [&](nw::Vec3 world) { return ColourAt(board, s.image, world); };
  for (const EdgeProbe& p : probes) {
    SCOPED_TRACE(p.what);
    const nw::test::Rgb nearCorner = pixel(p.nearCorner), middle = pixel(p.middle);
    EXPECT_FALSE(nw::test::Near(middle, background)) << "no frame at the middle of the edge: " << middle;
    EXPECT_TRUE(nw::test::Near(nearCorner, middle))
        << nearCorner << " by the corner, " << middle << " in the middle";
  }
}

// Level 3 has holes: a column of two inside the board and two notches at its foot. Where two
// frame bands meet inside a hole they join cleanly: along each band, from the middle of the
// hole's side up to the joint, the band keeps its colour (no outline of the other band crosses
// it), and the hole itself shows no piece.
TEST(Game, HolesAreFramedCleanly) {
  nw::test::TempDir dir;
  Shot s = RunAndShoot(dir, {"--level", "3"});
  ASSERT_EQ(s.run.exitCode, 0) << s.run.err;
  ASSERT_EQ(s.image.width, kWidth);
  const nw::test::BoardView board = nw::test::BoardLayout(
      GamePlayScene::FileSource(std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json"), 3, kWidth,
      kHeight);
  std::map<std::pair<int, int>, const nw::test::CellSpot*> at;
  for (const nw::test::CellSpot& c : board.cells) at[{c.column, c.row}] = &c;
  const auto isCell = [&](int column, int row) {
    auto it = at.find({column, row});
    return it != at.end() && !it->second->hole();
  };
  const auto pixel = [&](nw::Vec3 world) { return ColourAt(board, s.image, world); };
  // A little inside the hole, in the band of the cell beside it.
  constexpr float kInBand = 0.45f;
  constexpr int kSteps = 45;
  std::set<std::pair<int, int>> corners;  // the joints' corners seen, as (dx, dy)
  for (const nw::test::CellSpot& h : board.cells) {
    if (!h.hole()) continue;
    EXPECT_EQ(nw::test::FruitIn(s.image, h.x, h.y, 8), '-') << "a piece drawn in the hole " << CellName(h);
    for (int dx : {-1, 1})
      for (int dy : {-1, 1}) {
        if (!isCell(h.column + dx, h.row) || !isCell(h.column, h.row + dy)) continue;
        corners.insert({dx, dy});
        SCOPED_TRACE(CellName(h) + (dy > 0 ? " top" : " bottom") + (dx > 0 ? " right" : " left"));
        const nw::Vec3 c = h.world;
        const float fx = float(dx), fy = float(dy);
        // The band of the cell beside runs up the hole's side, the other along its top or bottom.
        const nw::test::Rgb side = pixel({c.x + fx * kInBand, c.y, 0});
        const nw::test::Rgb end = pixel({c.x, c.y + fy * kInBand, 0});
        int badSide = 0, badEnd = 0;
        std::string first;
        for (int i = 0; i <= kSteps; ++i) {
          const float t = kInBand * float(i) / kSteps;
          const nw::test::Rgb a = pixel({c.x + fx * kInBand, c.y + fy * t, 0});
          const nw::test::Rgb b = pixel({c.x + fx * t, c.y + fy * kInBand, 0});
          std::ostringstream where;
          if (!nw::test::Near(a, side) && badSide++ == 0)
            where << " side band at " << t << ": " << a << " for " << side;
          if (!nw::test::Near(b, end) && badEnd++ == 0)
            where << " end band at " << t << ": " << b << " for " << end;
          if (first.empty()) first = where.str();
        }
        EXPECT_EQ(badSide + badEnd, 0) << "the bands change colour towards the joint:" << first;
      }
  }
  EXPECT_EQ(corners.size(), 4u) << "joints in each of the four corners of a hole";
}

// On a level of known pieces every cell shows the fruit of its own colour.
TEST(Game, EachCellShowsTheFruitOfItsPiece) {
  nw::test::TempDir dir;
  const std::string level = nw::test::PlainLevel(nw::test::kSixColourBoard, 20);
  dir.Write("assets/levels/levels.json", nw::test::LevelFileText({level}));
  for (const char* shared : {"sprites", "sounds", "i18n"})
    std::filesystem::create_directory_symlink(std::filesystem::path(NW_SOURCE_DIR) / "assets" / shared,
                                              dir.path() / "assets" / shared);
  Shot s = RunAndShoot(dir, {"--level", "1"}, {"NECTARWHIRL_ASSETS=" + (dir.path() / "assets").string()});
  ASSERT_EQ(s.run.exitCode, 0) << s.run.err;
  ASSERT_EQ(s.image.width, kWidth);

  const std::vector<nw::test::CellSpot> cells =
      nw::test::BoardLayout(GamePlayScene::TextsSource({level}), 1, kWidth, kHeight).cells;
  ASSERT_EQ(cells.size(), 24u);
  for (const nw::test::CellSpot& c : cells) {
    const int h = int(nw::test::kSixColourBoard.size());
    const char want = nw::test::kSixColourBoard[size_t(h - 1 - c.row)][size_t(c.column)];
    EXPECT_EQ(c.piece, want) << CellName(c);
    EXPECT_EQ(nw::test::FruitIn(s.image, c.x, c.y), want) << CellName(c) << " (" << c.x << ", " << c.y << ")";
  }
}

// Without --level the game opens its first scene, fades over to the home screen and shows it;
// --verbose writes the scene change to standard error, a plain run only warnings and errors.
TEST(Game, OpensTheFirstSceneThenTheHomeScreen) {
  nw::test::TempDir dir;
  const std::filesystem::path shot = dir.path() / "home.png";
  GameRun verbose = RunGame({"--verbose", "--quit-after", "5", "--screenshot", shot.string(), "--data-dir",
                             (dir.path() / "data").string()},
                            dir.path());
  ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
  const size_t change = verbose.err.find("[debug] HandleLoading....");
  ASSERT_NE(change, std::string::npos) << verbose.err;
  EXPECT_NE(verbose.err.find("[debug] Home screen", change), std::string::npos) << verbose.err;
  const nw::sdl::Image image = nw::test::LoadPng(shot.string());
  ASSERT_EQ(image.width, kWidth);
  // The Play button's face left of its label, 60 points below the middle.
  const nw::test::Rgb play = nw::test::RgbOf(image.At(kWidth / 2 - 90, kHeight / 2 + 60));
  EXPECT_GT(play.r, 200) << play;
  EXPECT_GT(play.g, 120) << play;
  EXPECT_LT(play.b, 150) << play;

  GameRun quiet = RunGame({"--quit-after", "2.5", "--data-dir", (dir.path() / "data").string()}, dir.path());
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.err.find("[debug]"), std::string::npos) << quiet.err;
}

TEST(Game, OptionsAreCheckedBeforeAnythingStarts) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* says;  // in stdout for 0, stderr otherwise
  };
  const Case cases[] = {
      {{"--help"}, 0, "--data-dir DIR"},
      {{"--bogus"}, 2, "unknown option --bogus"},
      {{"extra"}, 2, "unknown option extra"},
      {{"--level"}, 2, "--level needs a value"},
      {{"--level", "zero"}, 2, "--level needs a level number"},
      {{"--level", "0"}, 2, "--level needs a level number"},
      {{"--seed", "-1"}, 2, "--seed needs a number"},
      {{"--seed", "99999999999"}, 2, "--seed needs a number"},
      {{"--quit-after", "soon"}, 2, "--quit-after needs seconds"},
      {{"--quit-after", "-3"}, 2, "--quit-after needs seconds"},
      {{"--data-dir="}, 2, "--data-dir needs a folder"},
      {{"--quit-after=0", "--level=3", "--seed=42"}, 0, ""},
      {{"--verbose=yes"}, 2, "--verbose takes no value"},
      {{"--dev-scene", "menu"},
       2,
       "--dev-scene needs demo, effect-bomb, random-color, object-editor or level-select"},
      {{"--quit-after=0.5", "--dev-scene=random-color"}, 0, ""},
      {{"--fps=1"}, 2, "--fps takes no value"},
      {{"--no-lessons=1"}, 2, "--no-lessons takes no value"},
      {{"--clock", "+1e9"}, 2, "--clock needs +HOURS from 0 to"},
      {{"--clock", "+878401"}, 2, "--clock needs +HOURS from 0 to 878400"},
      {{"--quit-after=0", "--clock", "+8760"}, 0, ""},
      {{"--server", "http://a b"}, 2, "--server needs an address with a host and no spaces"},
      {{"--server", "https://"}, 2, "--server needs an address with a host"},
      {{"--renderer", "fast"}, 2, "--renderer needs auto, software or accelerated, not \"fast\""},
      {{"--renderer"}, 2, "--renderer needs a value"},
      {{"--help"}, 0, "--renderer MODE"},
  };
  nw::test::TempDir dir;
  for (const Case& c : cases) {
    std::string line;
    for (auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    GameRun r = RunGame(c.args, dir.path());
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE((c.exitCode == 0 ? r.out : r.err).find(c.says), std::string::npos) << r.out << r.err;
  }
}

// A second game on a data folder that a running game holds would write over its settings: it
// stops at once and says why.
TEST(Game, ASecondGameOnTheSameDataFolderIsRefused) {
  nw::test::TempDir dir;
  const std::filesystem::path data = dir.path() / "held";
  std::filesystem::create_directories(data);
  nw::DataDirLock running;
  std::string error;
  ASSERT_EQ(running.Take(data, error), nw::DataDirLock::Result::Held) << error;
  GameRun second = RunGame({"--quit-after", "0", "--data-dir", data.string()}, dir.path());
  EXPECT_EQ(second.exitCode, 1) << second.err;
  EXPECT_NE(second.err.find("another game is running with the data folder " + data.string()),
            std::string::npos)
      << second.err;
  EXPECT_FALSE(std::filesystem::exists(data / "prefs.sqlite3"));
  running.Release();
  GameRun alone = RunGame({"--quit-after", "0", "--data-dir", data.string()}, dir.path());
  EXPECT_EQ(alone.exitCode, 0) << alone.err;
}

// --verbose says which renderer drew and why: the option first, then the hint, then the machine.
TEST(Game, LogsWhichRendererItChoseAndWhy) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    const char* says;
  };
  const Case cases[] = {
      {{"--renderer", "software"}, {}, "video: software renderer (asked for by --renderer software)"},
      {{}, {"SDL_RENDER_DRIVER=software"}, "video: software renderer (SDL_RENDER_DRIVER=software)"},
      {{},
       {"SDL_RENDER_DRIVER=", "SDL_VIDEODRIVER=offscreen"},
       "video: software renderer (the offscreen video"},
      {{"--renderer=auto"}, {"SDL_RENDER_DRIVER=", "SDL_VIDEODRIVER=offscreen"}, "video: software renderer"},
  };
  nw::test::TempDir dir;
  for (const Case& c : cases) {
    std::vector<std::string> args{"--verbose", "--quit-after", "0", "--data-dir",
                                  (dir.path() / "data").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.says);
    GameRun r = RunGame(args, dir.path(), c.env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// --fps writes the frame rate in pale yellow into the top-left corner, over the sky and the
// moves counter's caption.
TEST(Game, ShowsTheFrameRateInTheCornerWhenAsked) {
  // Pale yellow pixels of the corner where the other picture shows something else.
  auto yellowAdded = [](const nw::sdl::Image& image, const nw::sdl::Image& without) {
    int n = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 220; ++x) {
        const nw::test::Rgb c = nw::test::RgbOf(image.At(x, y));
        n +=
            c.r > 180 && c.g > 180 && c.b < c.r - 40 && !nw::test::Near(c, nw::test::RgbOf(without.At(x, y)));
      }
    return n;
  };
  nw::test::TempDir plainDir, fpsDir;
  Shot plain = RunAndShoot(plainDir, {"--level", "1"});
  Shot fps = RunAndShoot(fpsDir, {"--level", "1", "--fps"});
  ASSERT_EQ(plain.run.exitCode, 0) << plain.run.err;
  ASSERT_EQ(fps.run.exitCode, 0) << fps.run.err;
  // The read-out adds its yellow where the plain run shows the sky or the caption.
  EXPECT_GT(yellowAdded(fps.image, plain.image), 50);
  EXPECT_LT(yellowAdded(plain.image, fps.image), yellowAdded(fps.image, plain.image));
}

// The window box (origin top left) of the bubble of level 1's first lesson step, from the scene
// built headless at this window size.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
PixelBox FirstLessonBubble(int width, int height) {
  ResetGameWideState();
  nw::SilentAudioDevice audio;
  nw::AudioDevice::SetCurrent(&audio);
  PixelBox box;
  {
    nw::test::Headless h(1);
    HelpGame::lessonsOn = true;
    nw::test::PrepareGamePlay(
        GamePlayScene::FileSource(std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json"));
    nw::Screen::SetSize(width, height);
    if (nw::SceneManager::LoadScene(GamePlayScene::NAME) && h.Until([] { return HelpGame::started; }, 15)) {
      h.Seconds(0.5);
      const GamePlayScene::Objects o = GamePlayScene::Find();
      const HelpGame* help = o.mapController ? o.mapController->helpGame.Get() : nullptr;
      const nw::GameObject* bubble = help ? help->popupHelp.Get() : nullptr;
      const auto* art = bubble ? bubble->GetComponent<nw::SpriteRenderer>() : nullptr;
      if (art && o.camera) {
        const nw::Vec3 p = bubble->position(), s = bubble->lossyScale();
        const float hw = std::abs(art->size.x * s.x) / 2, hh = std::abs(art->size.y * s.y) / 2;
        const nw::sdl::Viewport v{width, height, width, height};
        nw::test::WindowPixelOf(*o.camera, {p.x - hw, p.y + hh, 0}, v, box.x0, box.y0);
        nw::test::WindowPixelOf(*o.camera, {p.x + hw, p.y - hh, 0}, v, box.x1, box.y1);
      }
    }
  }
  ResetGameWideState();
  return box;
}

// A new player's level 1 opens with its lesson: the board lies under the dark cover, and only
// the top bar it explains first is uncovered; the bubble stands over some of the cells.
TEST(Game, Level1OpensWithItsLessonOverTheBoard) {
  // Later than the other pictures: the lesson's first step comes after the level's opening, and
  // it waits for Continue.
  nw::test::TempDir plainDir, lessonDir;
  Shot plain = RunAndShoot(plainDir, {"--level", "1", "--quit-after", "16"});
  Shot lesson = RunAndShoot(lessonDir, {"--level", "1", "--quit-after", "16"}, {}, true);
  ASSERT_EQ(plain.run.exitCode, 0) << plain.run.err;
  ASSERT_EQ(lesson.run.exitCode, 0) << lesson.run.err;
  ASSERT_EQ(lesson.image.width, kWidth);
  const nw::test::BoardView board = nw::test::BoardLayout(
      GamePlayScene::FileSource(std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json"), 1, kWidth,
      kHeight);
  const PixelBox bubble = FirstLessonBubble(kWidth, kHeight);
  ASSERT_GT(bubble.x1 - bubble.x0, 100) << "no bubble";
  const auto light = [](const nw::test::Rgb& c) { return int(c.r) + int(c.g) + int(c.b); };
  size_t covered = 0;
  for (const nw::test::CellSpot& c : board.cells) {
    SCOPED_TRACE(CellName(c));
    int x = 0, y = 0;
    board.PixelOf(c.world, x, y);
    if (bubble.Holds(x, y)) continue;
    ++covered;
    const int open = light(ColourAt(board, plain.image, c.world));
    const int dimmed = light(ColourAt(board, lesson.image, c.world));
    EXPECT_LT(dimmed, open / 2 + 10) << "the cell is not under the cover";
  }
  EXPECT_GT(covered, board.cells.size() / 2) << "most of the board lies under the cover";
}

// What the game needs before a window opens: its asset folder, and a text for the chosen level.
TEST(Game, RefusesToStartWithoutItsAssetsOrTheChosenLevel) {
  nw::test::TempDir dir;
  nw::test::TempDir assets;
  assets.Write("levels/levels.json", R"({"data":{"level":[{"width":3,"height":3},{"width":4,"height":4}]}})");
  nw::test::TempDir broken;
  broken.Write("levels/levels.json", R"({"data":{"level":[{"width":3,}]}})");
  const std::string shipped = std::string(NW_SOURCE_DIR) + "/assets";
  const std::string missing = (dir.path() / "no-assets-here").string();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string assetDir;
    int exitCode;
    std::string says;
  };
  const Case cases[] = {
      {"no asset folder", {"--quit-after=0"}, missing, 1, "no asset folder at " + missing},
      {"no level file", {"--quit-after=0"}, dir.path().string(), 1, "levels.json: level file"},
      {"level file not JSON",
       {"--quit-after=0"},
       broken.path().string(),
       1,
       "parse error at line 1, column 30"},
      {"level past the file",
       {"--level", "3", "--quit-after=0"},
       assets.path().string(),
       2,
       "there is no level 3: " + (assets.path() / "levels" / "levels.json").string() + " holds 2 levels"},
      {"far past the shipped file",
       {"--level", "999", "--quit-after=0"},
       shipped,
       2,
       "there is no level 999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun r = RunGame(c.args, dir.path(), {"NECTARWHIRL_ASSETS=" + c.assetDir});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

}  // namespace

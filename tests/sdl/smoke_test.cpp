// The nectarwhirl executable: starts, shows something, saves its last frame; options.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sdl_fixture.h"

extern char** environ;

namespace {

struct GameRun {
  int exitCode = -1;
  std::string out, err;
};

// This environment, with leak detection off: SDL's system libraries leak a little at exit.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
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

// Runs the game without a shell, its output kept in files of dir.
GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& dir) {
  std::vector<std::string> env = ChildEnvironment();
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

TEST(Game, StartsAndSavesAPictureOfItsLastFrame) {
  nw::test::TempDir dir;
  std::filesystem::path shot = dir.path() / "shot.png";
  GameRun r = RunGame({"--quit-after", "2", "--screenshot", shot.string(), "--data-dir",
                       (dir.path() / "data").string(), "--seed", "7"},
                      dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_TRUE(std::filesystem::exists(shot));

  SDL_Surface* loaded = IMG_Load(shot.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->w, 480);
  EXPECT_EQ(img->h, 854);
  std::set<Uint32> colours;
  for (int y = 0; y < img->h; y += 3)
    for (int x = 0; x < img->w; x += 3)
      colours.insert(static_cast<const Uint32*>(img->pixels)[size_t(y) * size_t(img->pitch / 4) + size_t(x)]);
  SDL_FreeSurface(img);
  EXPECT_GT(colours.size(), 2u) << "the picture is a single colour";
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

}  // namespace

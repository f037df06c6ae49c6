#pragma once
// Runs the level tool as a program and collects its exit status, standard output and errors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace nw::test {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline const std::string kLevelTool = std::string(NW_BINARY_DIR) + "/nectarwhirl-level";

// `args` go through the shell as written.
inline ToolRun RunLevelTool(const std::string& args) {
  static int runs = 0;
  const std::string errFile =
      ::testing::TempDir() + "level_tool_" + std::to_string(getpid()) + "_" + std::to_string(++runs) + ".txt";
  const std::string command = kLevelTool + " " + args + " 2>" + errFile;
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile);
  std::stringstream text;
  text << err.rdbuf();
  run.err = text.str();
  std::remove(errFile.c_str());
  return run;
}

}  // namespace nw::test

#pragma once
// The commands of the level tool. Each command lives in its own source file and is listed in
// the command table of main.cpp.
#include <string>
#include <vector>

namespace level_tool {

// Exit statuses shared by every command.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // a level (or the level file) could not be read
constexpr int kExitUsage = 2;   // bad arguments, or a file that cannot be opened

struct Command {
  const char* name;
  const char* summary;                               // one line for the tool's usage
  const char* usage;                                 // the command's --help text
  int (*run)(const std::vector<std::string>& args);  // arguments after the command name
};

// True when the arguments ask for help.
bool WantsHelp(const std::vector<std::string>& args);

int RunRead(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);

extern const char* const kReadUsage;
extern const char* const kCheckUsage;

}  // namespace level_tool

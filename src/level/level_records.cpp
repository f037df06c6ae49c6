/*
 * Trims spaces, tabs and line breaks from both ends; a word of blanks alone becomes empty.
 */
#include "level/level_records.h"

std::string TrimLevelWord(std::string_view word) {
  constexpr std::string_view kBlanks = " \t\n\r\f\v";
  const auto first = word.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = word.find_last_not_of(kBlanks);
  return std::string(word.substr(first, last - first + 1));
}

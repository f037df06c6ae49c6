/*
 * Tests texts byte by byte against a length cap and a set of ASCII characters, changing and
 * storing nothing.
 */
#include "services/server_values.h"

#include <algorithm>

namespace server_values {
namespace {

bool Printable(char c) {
  // Where char is signed, bytes from 0x80 up are negative and fail the first test; elsewhere they
  // fail the second.
  return c >= 0x20 && c <= 0x7E;
}

}  // namespace

bool IsStorableTime(std::string_view text) {
  return text.size() <= kMaxTimeBytes && std::all_of(text.begin(), text.end(), Printable);
}

bool IsStorableUserId(std::string_view text) {
  if (text.size() > kMaxUserIdBytes) return false;
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
  });
  return plain && text != "." && text.find("..") == std::string_view::npos;
}

bool IsStorableAddress(std::string_view text) {
  return text.size() <= kMaxAddressBytes &&
         std::all_of(text.begin(), text.end(), [](char c) { return Printable(c) && c != ' '; });
}

}  // namespace server_values

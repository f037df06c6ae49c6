#pragma once
// What the game stores of the maker's server's answers and sends back later: the daily reward
// time ("timereward"), the player id ("user_id") and the install offers' addresses (in the keys
// "INSTALL_APP_" + address). A value outside these bounds is refused and the stored one kept.
#include <cstddef>
#include <string_view>

namespace server_values {

inline constexpr std::size_t kMaxTimeBytes = 64;
inline constexpr std::size_t kMaxUserIdBytes = 128;
inline constexpr std::size_t kMaxAddressBytes = 2048;

// Printable ASCII (a date, a time, a number), at most kMaxTimeBytes; the empty text too.
bool IsStorableTime(std::string_view text);
// Letters, digits, '-', '_' and '.', at most kMaxUserIdBytes, neither "." nor ".." anywhere as a
// step; the empty text too.
bool IsStorableUserId(std::string_view text);
// Printable ASCII without spaces, at most kMaxAddressBytes; the empty text too.
bool IsStorableAddress(std::string_view text);

}  // namespace server_values

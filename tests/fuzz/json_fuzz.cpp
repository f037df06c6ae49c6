// Fuzz entry for the fast JSON parser: it must read every text exactly as nlohmann's parser does
// (the same tree written back, or the same error), and what it writes back must read again as
// the same tree, compact and indented alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/json_node.h"

namespace {

std::string ReadOrError(std::string_view text, nw::JsonNode (*parse)(std::string_view)) {
  try {
    const nw::JsonNode root = parse(text);
    return (root.IsNone() ? "none:" : "tree:") + root.ToString();
  } catch (const nw::JsonError& e) {
    return std::string("error:") + e.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string fast = ReadOrError(text, nw::JsonNode::Parse);
  if (fast != ReadOrError(text, nw::JsonNode::ParseWithNlohmann)) __builtin_trap();
  if (fast.rfind("tree:", 0) != 0) return 0;
  const nw::JsonNode root = nw::JsonNode::Parse(text);
  const std::string compact = root.ToString();
  for (const std::string& written : {compact, root.ToString(2)}) {
    const nw::JsonNode again = nw::JsonNode::Parse(written);
    if (again.ToString() != compact) __builtin_trap();
  }
  return 0;
}

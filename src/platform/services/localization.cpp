/*
 * Finds texts by term key in language tables that are loaded on demand and kept for the life of
 * the process. All calls share one State: List fills the offered names once, and TermsOf loads a
 * language's table the first time a lookup needs it. A lookup walks the current language, then
 * English, then falls back to the key, so it gives back some text even with no files at all. Reset
 * drops everything, and the next call reads again. No lock guards the state, so calls must not
 * overlap between threads.
 */
#include "platform/services/localization.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/audio/asset_dir.h"
#include "platform/engine/log.h"

namespace nw {
namespace {

using Terms = std::map<std::string, std::string, std::less<>>;

struct State {
  bool listed = false;
  std::vector<std::string> names;
  std::map<std::string, Terms, std::less<>> loaded;  // language -> terms, read on use
  // When set, this replaces the folder entirely. A set but empty map still counts: no languages
  // are on offer and the disk is not touched.
  std::optional<std::map<std::string, std::map<std::string, std::string>>> memory;
  std::string current = "English";
};

State& S() {
  static State s;
  return s;
}

void List() {
  State& s = S();
  if (s.listed) return;
  // Marked before the reading, so an empty or unreadable folder is tried and logged once, not on
  // every call, until Reset.
  s.listed = true;
  s.names.clear();
  if (s.memory) {
    for (const auto& [name, terms] : *s.memory) s.names.push_back(name);
    return;
  }
  std::error_code ec;
  const std::filesystem::path dir = AssetDir() / "i18n";
  // With the error code given, a missing folder ends the loop instead of throwing.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") s.names.push_back(it->path().stem().string());
  // Directory order is unspecified; sorting makes the list, and the first match in FindLanguage,
  // the same on every run. The in-memory names come from a map and are already in order.
  std::sort(s.names.begin(), s.names.end());
  if (s.names.empty()) Log::Errorf("localization: no language files in {}", dir.string());
}

// The table is cached even when it is empty, so a missing or malformed file is not opened again
// for each term. The reference stays good while other languages load, since map nodes do not move,
// but not past Reset.
const Terms& TermsOf(const std::string& language) {
  State& s = S();
  auto it = s.loaded.find(language);
  if (it != s.loaded.end()) return it->second;
  Terms terms;
  if (s.memory) {
    auto m = s.memory->find(language);
    if (m != s.memory->end()) terms.insert(m->second.begin(), m->second.end());
  } else if (std::filesystem::path p = AssetPath("i18n", language, ".json"); !p.empty()) {
    std::ifstream in(p);
    // The last argument turns off exceptions: broken JSON gives a discarded value, which fails
    // is_object below and is logged.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object()) {
      for (const auto& [key, value] : j.items())
        if (value.is_string()) terms[key] = value.get<std::string>();
    } else {
      Log::Errorf("localization: {} is not a JSON object of texts", p.string());
    }
  }
  return s.loaded.emplace(language, std::move(terms)).first->second;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which plain char can hold for the bytes of accented
  // letters.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "English (Canada)" -> "english", "en-CA" / "en_CA" -> "en".
std::string WithoutRegion(std::string_view name) {
  std::string n = Lower(name);
  size_t cut = n.find_first_of("(-_");
  if (cut != std::string::npos) n = n.substr(0, cut);
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

}  // namespace

const std::vector<std::string>& Localization::Languages() {
  List();
  return S().names;
}

// Exact names are tried over the whole list first, so an offered regional variant wins over its
// plain language. "en-CA" is cut to "en", which does not match "English"; codes go through
// EngineName first.
std::string Localization::FindLanguage(std::string_view name) {
  const auto& names = Languages();
  for (const std::string& n : names)
    if (Lower(n) == Lower(name)) return n;
  const std::string base = WithoutRegion(name);
  // A name such as "(Canada)" has nothing before the region and must match nothing.
  if (base.empty()) return {};
  for (const std::string& n : names)
    if (WithoutRegion(n) == base) return n;
  return {};
}

const std::string& Localization::CurrentLanguage() {
  return S().current;
}

bool Localization::SetCurrentLanguage(std::string_view name) {
  std::string found = FindLanguage(name);
  if (found.empty()) return false;
  // Keeps the offered spelling, not the caller's, because TermsOf uses it as the file name and
  // cache key.
  S().current = found;
  return true;
}

std::string Localization::GetTermTranslation(std::string_view term) {
  for (const std::string& language : {S().current, std::string("English")}) {
    const Terms& terms = TermsOf(language);
    auto it = terms.find(term);
    if (it != terms.end()) return it->second;
  }
  return std::string(term);
}

// For "orders" with count 1 the order is "orders_one" then "orders" in the current language, then
// the same two in English. A language without a singular form thus shows its own general text
// before any English one.
std::string Localization::GetTermTranslation(std::string_view term, long long count) {
  const std::string one = std::string(term) + "_one";
  for (const std::string& language : {S().current, std::string("English")}) {
    const Terms& terms = TermsOf(language);
    if (count == 1)
      if (auto it = terms.find(one); it != terms.end()) return it->second;
    if (auto it = terms.find(term); it != terms.end()) return it->second;
  }
  return std::string(term);
}

void Localization::SetLanguagesForTest(std::map<std::string, std::map<std::string, std::string>> languages) {
  // Reset has to come first: it clears `memory` as well as the cached tables.
  Reset();
  S().memory = std::move(languages);
}

void Localization::Reset() {
  State& s = S();
  s.listed = false;
  s.names.clear();
  s.loaded.clear();
  s.memory.reset();
  s.current = "English";
}

std::string Localization::EngineName(std::string_view code) {
  static const std::map<std::string, std::string, std::less<>> names = {
      {"ar", "Arabic"},     {"de", "German"},     {"en", "English"},  {"es", "Spanish"}, {"fr", "French"},
      {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"}, {"ko", "Korean"},  {"nl", "Dutch"},
      {"pl", "Polish"},     {"pt", "Portuguese"}, {"ru", "Russian"},  {"th", "Thai"},    {"tr", "Turkish"},
      {"vi", "Vietnamese"}, {"zh", "Chinese"},
  };
  // Only the bare code matches, in any case: "EN" gives "English", while "en-CA" comes back
  // unchanged.
  auto it = names.find(Lower(code));
  return it != names.end() ? it->second : std::string(code);
}

}  // namespace nw

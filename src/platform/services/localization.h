#pragma once
// The localization facility: term key -> text in the current language. Languages are the files
// assets/i18n/<Language>.json (one object of term -> text), named as the engine names languages
// ("English", "Vietnamese"); the list is read when first needed. English is the fallback for a
// missing language, and a term missing in the current language is looked up in English, then
// shown as its key.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

class Localization {
 public:
  // The language names on offer, reading the folder the first time.
  static const std::vector<std::string>& Languages();
  // The offered name that matches, ignoring a region suffix ("English (Canada)", "en-CA" style
  // endings) when there is no exact match; empty when none matches.
  static std::string FindLanguage(std::string_view name);
  static bool HasLanguage(std::string_view name) { return !FindLanguage(name).empty(); }

  static const std::string& CurrentLanguage();
  // False (and the current language unchanged) when the language is not on offer.
  static bool SetCurrentLanguage(std::string_view name);

  static std::string GetTermTranslation(std::string_view term);
  // The text of a term that follows a count ("1 order", "3 orders"): the term's singular form,
  // the term key with "_one" after it, when the count is 1 and the language has that form;
  // otherwise the term's own text.
  static std::string GetTermTranslation(std::string_view term, long long count);

  // Tests: languages held in memory instead of the asset folder.
  static void SetLanguagesForTest(std::map<std::string, std::map<std::string, std::string>> languages);
  // Forgets what was read (the folder is read again when next needed).
  static void Reset();

  // The engine name of a two-letter language code ("en" -> "English"); the code itself when the
  // code is not known.
  static std::string EngineName(std::string_view code);
};

}  // namespace nw

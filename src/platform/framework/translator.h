#pragma once
// A translation table for the texts a window shows. A text without a translation is shown as
// it is. One object may be shared by every thread.
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fw {

class TranslatorClass {
 public:
  TranslatorClass() = default;
  TranslatorClass(const TranslatorClass&) = delete;
  TranslatorClass& operator=(const TranslatorClass&) = delete;

  void Init();  // an empty table
  void Kill();  // forgets every translation

  // Trailing blanks of either text do not count; a later pair for the same text replaces it.
  void AddTranslation(std::string_view text, std::string_view translation);
  std::string TranslateString(std::string_view text) const;

 private:
  mutable std::shared_mutex mu_;
  std::unordered_map<std::string, std::string> table_;
};

}  // namespace fw

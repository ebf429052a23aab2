/*
 * Keeps a map from text to translation under a reader-writer lock: lookups share the lock, while
 * adding and clearing hold it alone.
 */
#include "platform/framework/translator.h"

#include <mutex>

#include "platform/rt/text.h"

namespace fw {

void TranslatorClass::Init() {
  Kill();
}

void TranslatorClass::Kill() {
  std::unique_lock lock(mu_);
  table_.clear();
}

void TranslatorClass::AddTranslation(std::string_view text, std::string_view translation) {
  std::string key = rt::clip(text);
  if (key.empty()) return;
  std::unique_lock lock(mu_);
  table_[std::move(key)] = rt::clip(translation);
}

std::string TranslatorClass::TranslateString(std::string_view text) const {
  std::shared_lock lock(mu_);
  if (!table_.empty()) {
    auto it = table_.find(rt::clip(text));
    if (it != table_.end()) return it->second;
  }
  // The text goes back as given, trailing blanks included, since only the lookup key is clipped.
  return std::string(text);
}

}  // namespace fw

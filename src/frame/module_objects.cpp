// The module's service objects and its two references to the error reporter and the
// settings manager in use. They exist from the program's start (the library's load) to its
// end (the unload).
#include <atomic>

#include "frame/frame.h"

namespace frame {
namespace {

struct ModuleObjects {
  fw::ErrorClass errors;
  fw::INIClass settings;
  fw::TranslatorClass translator;
  fw::FuzzyClass fuzzy;
};

ModuleObjects& objects() {
  static ModuleObjects o;
  return o;
}

// Constant-initialised: safe whatever the order of the program's static set-up.
std::atomic<fw::ErrorClass*> current_errors{nullptr};
std::atomic<fw::INIClass*> current_settings{nullptr};

// The library's load and unload.
struct Loader {
  Loader() { InitModuleObjects(); }
  ~Loader() { KillModuleObjects(); }
};
const Loader loader;

}  // namespace

void InitModuleObjects() {
  ModuleObjects& o = objects();
  o.errors.Init();
  o.settings.Init("KLLD.INI");
  current_settings.store(&o.settings);
  fw::ErrorClass* none = nullptr;
  current_errors.compare_exchange_strong(none, &o.errors);
  o.translator.Init();
  o.fuzzy.Init();
  o.fuzzy.SetOption(fw::FuzzyClass::IgnoreCase, 1);
  o.fuzzy.SetOption(fw::FuzzyClass::WordsInOrder, 0);
}

void KillModuleObjects() {
  ModuleObjects& o = objects();
  o.fuzzy.Kill();
  o.translator.Kill();
  o.settings.Kill();
  current_errors.store(nullptr);
  current_settings.store(nullptr);
}

fw::ErrorClass& module_errors() {
  return objects().errors;
}
fw::INIClass& module_settings() {
  return objects().settings;
}
fw::TranslatorClass& module_translator() {
  return objects().translator;
}
fw::FuzzyClass& module_fuzzy() {
  return objects().fuzzy;
}

fw::ErrorClass* error_reporter() {
  return current_errors.load();
}
fw::INIClass* settings_manager() {
  return current_settings.load();
}

namespace detail {
void replace_references(fw::ErrorClass* errors, fw::INIClass* settings) {
  if (errors) current_errors.store(errors);
  if (settings) current_settings.store(settings);
}
}  // namespace detail

}  // namespace frame

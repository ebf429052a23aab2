// The steps a posting run uses: those the factory makes, PostingSteps until one is set.
#include "posting/posting_steps.h"

namespace posting {
namespace {

std::function<std::unique_ptr<Steps>()>& factory() {
  static std::function<std::unique_ptr<Steps>()> f;
  return f;
}

}  // namespace

void set_steps_factory(std::function<std::unique_ptr<Steps>()> make) {
  factory() = std::move(make);
}

std::unique_ptr<Steps> make_steps() {
  if (factory()) return factory()();
  return std::make_unique<PostingSteps>();
}

}  // namespace posting

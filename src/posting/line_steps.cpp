#include "posting/line_steps.h"

namespace posting {

std::unique_ptr<LineSteps> make_line_steps() {
  return std::make_unique<LineSteps>();
}

}  // namespace posting

#pragma once
// One item of a long run (one order of a batch, one account of a closing ...). While a thread is
// inside an item, a fatal error's stop box ends that item as failed instead of letting the
// item go on with half its steps done: ui::stop() throws ItemStopped after the box, whatever
// the user answered, unless the user ended the program. The run catches it, rolls the item's
// transaction back and goes on with the next item or stops, as its own rules say.
#include <string>

#include "platform/proc/thread.h"

namespace proc {

class ItemStopped : public Stop {
 public:
  using Stop::Stop;
};

// Marks the calling thread as inside an item while it lives (scopes nest).
class ItemScope {
 public:
  ItemScope();
  ~ItemScope();
  ItemScope(const ItemScope&) = delete;
  ItemScope& operator=(const ItemScope&) = delete;
};

bool in_item();

}  // namespace proc

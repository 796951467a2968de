#include "buildings/TradeRepeat.h"

#include <algorithm>

namespace hg {

void TradeRepeat::Start(double now) {
  held_ = true;
  nextAt_ = now;
  wait_ = kFirstWait;
}

int TradeRepeat::TakeDue(double now) {
  if (!held_) return 0;
  int due = 0;
  // A long frame hands out every trade it covered, each at its own pace.
  while (nextAt_ <= now) {
    ++due;
    nextAt_ += wait_;
    wait_ = std::max(kShortestWait, wait_ * kWaitFactor);
  }
  return due;
}

}  // namespace hg

#pragma once
// What the house data injector hands saved state to: construction sites and
// the main house. Buildings implement it; persistence knows no building.
#include <memory>
#include <string>

#include "persistence/HouseData.h"
#include "platform/core/Component.h"

namespace hg {

class HouseStateReceiver : public Component {
 public:
  /// The Id of the house's tuning record; valid from design time on.
  virtual std::string Id() const = 0;
  /// Receives the house's saved record (shared with the save; changed in place).
  virtual void InitState(std::shared_ptr<HouseData> data) = 0;
};

}  // namespace hg

#pragma once
// What the house data injector hands saved state to: construction sites and
// the main house. Buildings implement it; persistence knows no building.
#include <memory>
#include <optional>
#include <string>

#include "persistence/HouseData.h"
#include "persistence/WorkUnderWay.h"
#include "platform/scene/Component.h"

namespace hg {

class HouseStateReceiver : public Component {
 public:
  /// The Id of the house's tuning record; valid from design time on.
  virtual std::string Id() const = 0;
  /// Receives the house's saved record (shared with the save; changed in place).
  virtual void InitState(std::shared_ptr<HouseData> data) = 0;
  /// The work paid for and under way here now (an upgrade or a
  /// construction, with the time it still needs), or nothing.
  virtual std::optional<WorkItem> CurrentWork() const { return std::nullopt; }
  /// Takes up `work`, paid for in an earlier run, without paying again;
  /// false when it is not this receiver's kind of work or it cannot take it
  /// up now (nothing to build, or work already under way).
  virtual bool ResumeWork(const WorkItem& /*work*/) { return false; }
  /// Wood the house holds in store now, kept from run to run; nothing for a
  /// house without a store (or one that does not stand).
  virtual std::optional<int> Store() const { return std::nullopt; }
  /// Puts back the store kept at the last save; false when the house keeps
  /// no store now (so the wood has nowhere to go).
  virtual bool RestoreStore(int /*wood*/) { return false; }
};

}  // namespace hg

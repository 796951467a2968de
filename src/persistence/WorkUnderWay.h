#pragma once
// What was paid for and is still being built: one upgrade or construction
// under way, and the list of them kept under its own key beside "PlayerData".
// A quit or a crash during the work no longer loses the payment: the next run
// resumes the work with the time that was left.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/FieldVisitor.h"

namespace hg {

/// One piece of work under way.
class WorkItem final : public Record {
 public:
  /// An upgrade paid in money.
  static constexpr const char* kUpgrade = "Upgrade";
  /// A construction paid in wood.
  static constexpr const char* kConstruction = "Construction";

  /// The house's Id (the key of its HouseData).
  std::string Id;
  /// kUpgrade or kConstruction.
  std::string Kind;
  /// Money paid for the work (given back if it cannot resume).
  int Money = 0;
  /// Wood paid for the work (given back if it cannot resume).
  int Wood = 0;
  /// Seconds of game time the work still needed at the save.
  float TimeLeft = 0;

  /// Id, Kind, Money, Wood, TimeLeft: also the order of the members in the saved text.
  void VisitFields(FieldVisitor& v) override;
};

/// Every piece of work under way at the last save.
class WorkUnderWay final : public Record {
 public:
  std::vector<std::shared_ptr<WorkItem>> Works;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg

#pragma once
// Keeps the work under way (upgrades and constructions paid for and not yet
// done) under its own key of the preference store, beside "PlayerData" and
// in the same transaction, and takes it up again in the next run. The saved
// "PlayerData" text itself is left exactly as it was.
#include <string>
#include <vector>

#include "persistence/WorkUnderWay.h"
#include "platform/scene/Result.h"

namespace hg {

class PrefStore;
class Scene;

class WorkUnderWayBook {
 public:
  /// The store key of the record.
  static constexpr const char* kKey = "WorkUnderWay";
  /// Key under which a stored text that could not be read is kept aside; a
  /// later one goes under kUnreadableKey + ".2", ".3" and on, so no text
  /// kept aside is ever overwritten.
  static constexpr const char* kUnreadableKey = "WorkUnderWay.unreadable";

  /// Reads the record stored under kKey (none: nothing to resume). A text
  /// that is not JSON is reported, kept aside (kUnreadableKey) and nothing
  /// resumes; members of the wrong type are reported and the rest is used.
  void Load(PrefStore& store);
  /// Hands each loaded piece of work to the receiver of its house that takes
  /// it up (HouseStateReceiver::ResumeWork). A piece that cannot be read
  /// (unknown kind, no Id, a member of the wrong type, a time that is no
  /// number) or that no house takes up is reported and its payment (money
  /// and wood) given back to the wallet. During the first run's tutorial
  /// (`firstRun`) a construction is given back too: the tutorial starts
  /// again at the tap on the site. Call once, after every house has its
  /// saved state.
  void Resume(Scene& scene, bool firstRun = false);
  /// The text to store under kKey: the work under way now (asked of every
  /// active receiver), plus any loaded piece not yet resumed.
  std::string Text(Scene& scene);

  /// The record as loaded (tests, diagnostics).
  const WorkUnderWay& Loaded() const { return loaded_; }

 private:
  WorkUnderWay loaded_;
  // Why each loaded piece cannot be taken up as it reads ("" when it can),
  // in the order of loaded_.Works.
  std::vector<std::string> problems_;
};

}  // namespace hg

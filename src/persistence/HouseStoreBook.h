#pragma once
// Keeps the houses' stores (HouseStores) under their own key of the
// preference store, written with every save in the same transaction as
// "PlayerData", whose text is left exactly as it was; the next run hands each
// house its store back.
#include <string>

#include "persistence/HouseStores.h"

namespace hg {

class PrefStore;
class Scene;

class HouseStoreBook {
 public:
  /// The store key of the record.
  static constexpr const char* kKey = "HouseStores";

  /// Reads the record stored under kKey (none: every store starts empty). A
  /// text that cannot be read is reported and every store starts empty;
  /// members of the wrong type are reported and the rest is used.
  void Load(PrefStore& store);
  /// Hands each loaded store to the standing house of its Id
  /// (HouseStateReceiver::RestoreStore); one no house takes is reported and
  /// dropped. Call once, after every house has its saved state.
  void Resume(Scene& scene);
  /// The text to store under kKey: the store of every standing house now,
  /// plus any loaded one not yet handed out.
  std::string Text(Scene& scene) const;

 private:
  HouseStores loaded_;
};

}  // namespace hg

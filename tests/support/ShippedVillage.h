#pragma once
// The shipped village (assets/scenes/village.json with the shipped content)
// started headless the way the game starts it, for tests that play the real
// village rather than a village written for the test.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hg {
class GameSession;
class PrefStore;
}  // namespace hg

namespace hg::test {

/// How a test starts the shipped village. Every member has a default, so a
/// test names only what it sets: {.saved = kSaved, .seed = 7}.
struct ShippedVillageStart {
  /// The player's saved progress ("PlayerData") the store holds before the
  /// start; none (a first start, the tutorial ahead) when empty.
  std::string saved{};
  /// The game's random seed.
  std::uint64_t seed = 1;
  /// Designer overrides, "NAME.FIELD=VALUE".
  std::vector<std::string> overrides{};
  /// The store the session uses; a fresh in-memory one when null.
  std::shared_ptr<PrefStore> store{};
  /// The language of the texts ("de", "ru_RU.UTF-8"); English when empty.
  std::string language{};
};

/// The shipped assets folder (set by the build for tests).
std::string ShippedAssetsDir();

/// Starts the shipped village as `start` says, console logging silenced
/// below warnings. Null, with a test failure giving the reason, when the
/// saved text cannot be stored or the session does not start.
std::unique_ptr<GameSession> StartShippedVillage(const ShippedVillageStart& start = {});

}  // namespace hg::test

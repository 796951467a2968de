#pragma once
// The scene's holder of the shared first-run record, as the game core sees
// it. The tutorial manager implements it; it lives above the core (it guides
// through houses and the camera), so the day/night cycle reaches the flag
// through this interface instead of naming the tutorial manager's class.
namespace hg {

class GameData;

class IGameDataHolder {
 public:
  virtual ~IGameDataHolder() = default;
  /// The scene's first-run record, or nullptr when none was authored.
  virtual GameData* HeldGameData() const = 0;
};

}  // namespace hg

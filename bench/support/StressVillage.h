#pragma once
// A stress village for the benchmarks: the shipped village with M trees, T
// towers and a ground scaled to fit them, plus N citizens, warriors and
// enemies of the shipped templates. Built from the shipped scene file, so
// the units behave exactly as in the game.
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"

namespace hg::bench {

struct StressSpec {
  int citizens = 0;
  int warriors = 0;
  int enemies = 0;
  /// Trees, laid on a grid around the village (the shipped forest is replaced).
  int trees = 102;
  /// Whether the trees are navigation obstacles, as in the shipped forest.
  bool treeObstacles = true;
  /// Towers, on a ring around the rally point (the shipped two are replaced).
  int towers = 2;
  /// Side of the square ground in metres; 0: the shipped 80 m or more, to fit the trees.
  float groundSize = 0;
  /// Start in the night (a night that lasts), warriors awake and enemies out.
  bool night = false;
  unsigned seed = 1;
};

class StressVillage {
 public:
  /// Starts the village; nullptr (the message on stderr) when it cannot load.
  static std::unique_ptr<StressVillage> Start(const StressSpec& spec);
  /// The shipped village itself, scene file and tuning unchanged.
  static std::unique_ptr<StressVillage> StartShipped(unsigned seed = 1);
  ~StressVillage();

  GameSession& Session() { return *session_; }
  Scene& GetScene() { return session_->GetScene(); }
  /// One frame of 1/60 s.
  void Frame();
  /// The generated scene file's text (for a start-up measured from scratch).
  static std::string SceneText(const StressSpec& spec);
  /// Writes SceneText to a temporary file and returns its path.
  static std::string WriteScene(const StressSpec& spec);
  /// The shipped assets folder.
  static std::string AssetsDir();

 private:
  StressVillage() = default;
  bool Open(const std::string& scenePath, std::vector<std::string> overrides, unsigned seed);
  void AddUnits(const StressSpec& spec);
  std::unique_ptr<GameSession> session_;
  std::string scenePath_;
};

}  // namespace hg::bench

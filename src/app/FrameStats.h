#pragma once
// --frame-stats FILE: one CSV row for every frame of a window run, its time
// and where it went, so anyone can measure what a player gets.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/scene/Result.h"

namespace hg {

class FrameStats {
 public:
  /// One frame; every time in milliseconds. The parts add up to `frameMs`.
  struct Frame {
    double atSeconds = 0;  // when it began, from the window's opening
    double frameMs = 0;    // from its beginning to the next frame's
    double eventsMs = 0;   // the window's events and the clicks they made
    double updateMs = 0;   // the game's step but its physics, and the sound's mix
    double physicsMs = 0;  // the step's physics (fixed steps)
    double renderMs = 0;   // the scene and the interface drawn
    double swapMs = 0;     // the frame shown
    double waitMs = 0;     // held back by the frame limiter, or idling
    bool drawn = true;     // false: an idle or hidden frame that drew nothing
  };

  /// The header row.
  static const char* Header();
  /// The row of `frame` (no line end): numbers with three decimals, `drawn` as 1 or 0.
  static std::string Row(int index, const Frame& frame);

  /// Creates `path` and writes the header; fails naming the file.
  static Result<std::unique_ptr<FrameStats>> Open(const std::string& path);
  ~FrameStats();
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;

  void Add(const Frame& frame);
  /// Flushes and closes the file; fails naming it when it could not be written in full.
  Result<void> Close();

 private:
  FrameStats(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
  std::FILE* file_;
  std::string path_;
  int frames_ = 0;
  bool failed_ = false;
};

}  // namespace hg

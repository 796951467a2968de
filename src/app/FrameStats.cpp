/*
 * Writes a CSV through C stdio: Open truncates the path and writes the header, Add appends rows
 * numbered from 0, and Close reports whether a write failed along the way.
 */
#include "app/FrameStats.h"

#include <cerrno>
#include <cstring>

namespace hg {

const char* FrameStats::Header() {
  return "frame,at_s,frame_ms,events_ms,update_ms,physics_ms,render_ms,swap_ms,wait_ms,drawn";
}

std::string FrameStats::Row(int index, const Frame& f) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%d,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%d", index, f.atSeconds, f.frameMs,
                f.eventsMs, f.updateMs, f.physicsMs, f.renderMs, f.swapMs, f.waitMs, f.drawn ? 1 : 0);
  return buf;
}

Result<std::unique_ptr<FrameStats>> FrameStats::Open(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return Fail("cannot write the frame statistics to " + path + ": " + std::strerror(errno));
  std::unique_ptr<FrameStats> stats(new FrameStats(file, path));
  if (std::fprintf(file, "%s\n", Header()) < 0) stats->failed_ = true;
  return stats;
}

FrameStats::~FrameStats() {
  if (file_) std::fclose(file_);
}

void FrameStats::Add(const Frame& frame) {
  if (!file_) return;
  const std::string row = Row(frames_++, frame);
  if (std::fprintf(file_, "%s\n", row.c_str()) < 0) failed_ = true;
}

Result<void> FrameStats::Close() {
  if (!file_) return {};
  // Rows are buffered, so a full disk may first show here; fclose runs even after a failed flush,
  // since the stream must be released either way.
  const bool flushed = std::fflush(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  // Null marks the file closed: later Add and Close calls do nothing, and the destructor does not
  // close it twice.
  file_ = nullptr;
  if (failed_ || !flushed || !closed) return Fail("cannot write the frame statistics to " + path_ + " in full");
  return {};
}

}  // namespace hg

/*
 * Turns countdown labels into the share of time left, remembering the longest time for each key. A
 * frame runs BeginFrame, Observe for each label shown, then EndFrame, which forgets the labels not
 * observed in between.
 */
#include "platform/render/CountdownTracker.h"

#include <algorithm>
#include <charconv>

namespace hg {

std::optional<int> CountdownTracker::ParseSeconds(std::string_view text) {
  constexpr std::string_view kSuffix = " sec";
  if (text.size() <= kSuffix.size() || text.substr(text.size() - kSuffix.size()) != kSuffix) return std::nullopt;
  std::string_view body = text.substr(0, text.size() - kSuffix.size());
  size_t start = body.size();
  while (start > 0 && body[start - 1] >= '0' && body[start - 1] <= '9') --start;
  if (start > 0 && body[start - 1] == '-') --start;
  if (start == body.size()) return std::nullopt;
  int value = 0;
  auto [ptr, ec] = std::from_chars(body.data() + start, body.data() + body.size(), value);
  // A lone minus sign or a number too large for an int fails here.
  if (ec != std::errc() || ptr != body.data() + body.size()) return std::nullopt;
  return value;
}

void CountdownTracker::BeginFrame() {
  for (auto& [key, e] : entries_) e.seen = false;
}

std::optional<float> CountdownTracker::Observe(const void* key, std::string_view text) {
  auto seconds = ParseSeconds(text);
  if (!seconds) {
    // A label that stops being a countdown starts afresh if it becomes one again.
    entries_.erase(key);
    return std::nullopt;
  }
  int s = std::max(0, *seconds);
  auto [it, added] = entries_.try_emplace(key);
  Entry& e = it->second;
  // A countdown that goes up has been restarted (a new upgrade).
  if (added || s > e.last) e.full = s;
  e.last = s;
  e.seen = true;
  if (e.full <= 0) return 0.f;
  // A label first seen at 12 and now at 9 gives 0.75.
  return std::clamp(static_cast<float>(s) / static_cast<float>(e.full), 0.f, 1.f);
}

void CountdownTracker::EndFrame() {
  std::erase_if(entries_, [](const auto& kv) { return !kv.second.seen; });
}

}  // namespace hg

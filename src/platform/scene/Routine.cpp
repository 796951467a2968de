#include "platform/scene/Routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/scene/Component.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneObject.h"

namespace hg {
namespace {
// Game time is summed from float frame steps; a wait that should end on a
// frame boundary must not slip a frame through rounding.
constexpr double kTimeEpsilon = 1e-6;

RoutineState& StateOf(std::coroutine_handle<Routine::promise_type> h) { return *h.promise().state; }
}  // namespace

bool RoutineHandle::Running() const {
  auto s = state_.lock();
  return s && !s->finished;
}

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::Routine;
  s.awaited = state_;
  s.suspendFrame = s.scheduler->Frame();
  if (auto awaited = state_.lock()) awaited->awaitedOnce = true;
}

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  RoutineState& s = StateOf(h);
  s.scheduler->Finish(s);
}

void Routine::promise_type::unhandled_exception() {
  std::fputs("A Routine threw; the game throws nothing, so this is a bug.\n", stderr);
  std::terminate();
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::Seconds;
  s.wakeTime = s.scheduler->Now() + seconds;
  s.suspendFrame = s.scheduler->Frame();
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::Frame;
  s.suspendFrame = s.scheduler->Frame();
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::Until;
  s.predicate = std::move(pred);
  s.suspendFrame = s.scheduler->Frame();
}

void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::While;
  s.predicate = std::move(pred);
  s.suspendFrame = s.scheduler->Frame();
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : routines_) {
    if (s->handle && !s->running) {
      s->handle.destroy();
      s->handle = {};
    }
  }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine r) {
  auto handle = r.Release();
  if (!owner.Alive() || !owner.Object().ActiveInHierarchy()) {
    Log::Warning("Routine not started: object " + owner.Object().Name() + " is inactive");
    handle.destroy();
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->handle = handle;
  s->owner = &owner;
  s->scheduler = this;
  handle.promise().state = s.get();
  routines_.push_back(s);
  ++unfinished_[&owner];
  Resume(*s);
  return RoutineHandle(s);
}

void RoutineScheduler::Resume(RoutineState& s) {
  s.wait = WaitKind::None;
  s.resumeNow = false;
  s.predicate = nullptr;
  s.running = true;
  ++resumeDepth_;
  s.handle.resume();
  --resumeDepth_;
  s.running = false;
  if (s.destroyPending && s.handle) {
    s.handle.destroy();
    s.handle = {};
  }
}

void RoutineScheduler::Finish(RoutineState& s) {
  if (s.finished) return;
  s.finished = true;
  if (auto it = unfinished_.find(s.owner); it != unfinished_.end() && --it->second <= 0) unfinished_.erase(it);
  if (s.running) {
    s.destroyPending = true;
  } else if (s.handle) {
    s.handle.destroy();
    s.handle = {};
  }
  // A crowd's fights end by the dozen in a frame among a thousand Routines:
  // only one that something waited for has waiters to find.
  if (!s.awaitedOnce) return;
  for (auto& other : routines_) {
    if (other->wait == WaitKind::Routine && !other->finished && other->awaited.lock().get() == &s) {
      other->resumeNow = true;
      awaitEnded_ = true;
    }
  }
}

void RoutineScheduler::Stop(const RoutineHandle& h) {
  if (auto s = h.State().lock()) Finish(*s);
}

void RoutineScheduler::StopAll(const Component& owner) {
  if (!unfinished_.contains(&owner)) return;
  // Index loop: stopping may destroy frames whose locals start nothing, but
  // stay robust to appends anyway.
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (s->owner == &owner && !s->finished) Finish(*s);
  }
}

bool RoutineScheduler::Ready(const RoutineState& s) const {
  if (s.finished || s.running) return false;
  if (s.resumeNow) return true;
  if (frame_ <= s.suspendFrame) return false;
  switch (s.wait) {
    case WaitKind::Seconds: return now_ + kTimeEpsilon >= s.wakeTime;
    case WaitKind::Frame: return true;
    case WaitKind::Until: return s.predicate();
    case WaitKind::While: return !s.predicate();
    case WaitKind::Routine: {
      auto a = s.awaited.lock();
      return !a || a->finished;
    }
    case WaitKind::None: return false;
  }
  return false;
}

void RoutineScheduler::ResumeAll(double now, long long frame) {
  SetClock(now, frame);
  // States stay in the list until Compact below (a resumed Routine may add
  // some, moving the list but not the states), so plain pointers hold.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState* s = routines_[i].get();
    if (Ready(*s)) Resume(*s);
  }
  // Routines waiting on one that ended in this pass continue in this frame;
  // another pass is due only once such a wait has ended since the last one.
  while (awaitEnded_) {
    awaitEnded_ = false;
    for (size_t i = 0; i < routines_.size(); ++i) {
      RoutineState* s = routines_[i].get();
      if (s->resumeNow && !s->finished && !s->running) Resume(*s);
    }
  }
  Compact();
}

void RoutineScheduler::Compact() {
  if (resumeDepth_ > 0) return;
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->finished && !s->running; });
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const auto& s) { return !s->finished; }));
}

}  // namespace hg

#pragma once
// Routines: timed procedures written as C++20 coroutines and started on a
// component. A Routine runs its first step at once, suspends on a wait and
// resumes between frames, after the frame steps. It ends when its steps end,
// when its owner's object is deactivated or destroyed, or when the owner's
// Routines are stopped.
//
//   Routine Component::Blink() {
//     co_await WaitSeconds(2);      // scaled game time
//     co_await NextFrame();
//     co_await WaitUntil([&] { return ready; });
//     co_await otherHandle;         // until another Routine has ended
//   }
//
// GCC 12 destroys a lambda twice when it is written inside the co_await
// expression and captures something with a destructor (a Ref, a string):
// name the awaiter first, `WaitUntil w([this, ref] { ... }); co_await w;`.
// Lambdas capturing only `this` or by reference are safe inline.
#include <coroutine>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace hg {

class Component;
class RoutineScheduler;

/// The wait a suspended Routine is in.
enum class WaitKind { None, Seconds, Frame, Until, While, Routine };

struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  /// Hands the coroutine over to the scheduler.
  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

/// Handle of a started Routine; empty when the start was refused.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  /// True while the Routine has not ended.
  bool Running() const;
  const std::weak_ptr<RoutineState>& State() const { return state_; }

  // Awaiting a handle waits until that Routine has ended.
  bool await_ready() const noexcept { return !Running(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<RoutineState> state_;
};

/// Bookkeeping of one started Routine; owned by the scheduler.
struct RoutineState {
  std::coroutine_handle<Routine::promise_type> handle;
  Component* owner = nullptr;
  RoutineScheduler* scheduler = nullptr;
  WaitKind wait = WaitKind::None;
  double wakeTime = 0;
  long long suspendFrame = 0;
  std::function<bool()> predicate;
  std::weak_ptr<RoutineState> awaited;
  bool running = false;    // inside a resume right now
  bool finished = false;   // steps ended or stopped
  bool resumeNow = false;  // an awaited Routine ended: continue this frame
  bool destroyPending = false;
  bool awaitedOnce = false;  // another Routine has waited for this one's end
};

struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

/// Suspends until `pred` holds (checked once per frame, from the next frame on).
struct WaitUntil {
  std::function<bool()> pred;
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

/// Suspends while `pred` holds (checked once per frame, from the next frame on).
struct WaitWhile {
  std::function<bool()> pred;
  explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

/// Runs the Routines of one scene: starts them, resumes them once per frame
/// and ends them with their owners.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Starts `r` on `owner` and runs its first step now.
  RoutineHandle Start(Component& owner, Routine r);
  /// Ends one Routine (nothing when it already ended).
  void Stop(const RoutineHandle& h);
  /// Ends every Routine of `owner`.
  void StopAll(const Component& owner);
  /// Resumes every Routine whose wait is over; `now` is scaled game time.
  void ResumeAll(double now, long long frame);
  /// Number of Routines that have not ended.
  size_t Count() const;

  double Now() const { return now_; }
  long long Frame() const { return frame_; }
  void SetClock(double now, long long frame) { now_ = now; frame_ = frame; }

 private:
  friend struct Routine::promise_type::FinalAwaiter;
  friend class RoutineHandle;
  void Resume(RoutineState& s);
  void Finish(RoutineState& s);
  bool Ready(const RoutineState& s) const;
  void Compact();

  std::vector<std::shared_ptr<RoutineState>> routines_;  // in start order
  // Routines not ended, per owner: disabling or destroying an object stops
  // its components' Routines, and most components have none to look for.
  std::unordered_map<const Component*, int> unfinished_;
  double now_ = 0;
  long long frame_ = 0;
  int resumeDepth_ = 0;
  bool awaitEnded_ = false;  // a Routine waited on ended since ResumeAll's last pass for such waits
};

}  // namespace hg

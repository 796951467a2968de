#pragma once
// The outcome of an operation that can fail for expected reasons (a file, the
// preference store, a parse): either a value or a message saying what went
// wrong. Callers must look at it.
#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace hg {

/// The failure side of a Result: a message meant for a log line or the player.
struct Failure {
  std::string Message;
};

/// Builds a failure, e.g. `return Fail("cannot open " + path);`.
inline Failure Fail(std::string message) { return Failure{std::move(message)}; }

/// Either a T or a failure message.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.Message)) {}

  /// True when the operation succeeded and Value() may be read.
  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  /// The value; calling it on a failure is a bug.
  T& Value() & { assert(Ok() && "Result::Value on a failure"); return std::get<0>(state_); }
  const T& Value() const& { assert(Ok() && "Result::Value on a failure"); return std::get<0>(state_); }
  T&& Value() && { assert(Ok() && "Result::Value on a failure"); return std::get<0>(std::move(state_)); }

  /// The failure message; calling it on a success is a bug.
  const std::string& Error() const { assert(!Ok() && "Result::Error on a success"); return std::get<1>(state_); }

 private:
  std::variant<T, std::string> state_;
};

/// Success or a failure message, for operations without a value.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : error_(std::move(failure.Message)) {}

  bool Ok() const { return !error_.has_value(); }
  explicit operator bool() const { return Ok(); }
  /// The failure message; calling it on a success is a bug.
  const std::string& Error() const { assert(!Ok() && "Result::Error on a success"); return *error_; }

 private:
  std::optional<std::string> error_;
};

}  // namespace hg

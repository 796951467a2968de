#pragma once
// How reading a command line ended: the options were read, a text was asked
// for (the help, the version), or the line was refused. Callers must look at
// it: only Parsed means the bound variables hold a complete command line.
#include <string>
#include <utility>

namespace hg {

class [[nodiscard]] CommandLineParse {
 public:
  enum class Outcome { Parsed, Shown, Refused };

  /// Every argument was read and checked; the bound variables hold them.
  static CommandLineParse Parsed() { return CommandLineParse(Outcome::Parsed, {}); }
  /// The help or the version was asked for: `text` goes to standard output and the program ends with status 0.
  static CommandLineParse Shown(std::string text) { return CommandLineParse(Outcome::Shown, std::move(text)); }
  /// The line is wrong; `message` says why in one line without a newline.
  static CommandLineParse Refused(std::string message) { return CommandLineParse(Outcome::Refused, std::move(message)); }

  Outcome GetOutcome() const { return outcome_; }
  /// True for Parsed.
  bool Ok() const { return outcome_ == Outcome::Parsed; }
  /// Shown: the text to print, newlines included. Refused: the message. Parsed: empty.
  const std::string& Text() const { return text_; }

 private:
  CommandLineParse(Outcome outcome, std::string text) : outcome_(outcome), text_(std::move(text)) {}
  Outcome outcome_;
  std::string text_;
};

}  // namespace hg

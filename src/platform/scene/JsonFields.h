#pragma once
// A record's fields as JSON text: the format of saved progress. Members are
// named after the fields and written in the order the record lists them.
#include <string>
#include <string_view>

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Result.h"

namespace hg {

/// Compact JSON (no whitespace) of `record`: one object, members in field
/// order; ints as integers, bools as true/false, floats as the shortest number
/// that reads back to the same float (non-finite ones as null), strings with
/// the standard escapes (bytes that are not UTF-8 become U+FFFD), Vec2/Vec3 as
/// [x,y(,z)], Quat as Euler degrees [x,y,z], nested records as objects, lists
/// as arrays. References are left out. The record is only read.
std::string WriteJson(Record& record);

/// Parses `text` (one JSON object) onto `into`: present members set their
/// fields, missing ones keep the current values, unknown ones are skipped
/// (an error when `strict`), and a present array replaces its list with one new
/// element per entry. Fails on invalid JSON or a member of the wrong type, with
/// the JSON path and the problem, e.g. "/HouseDatas/0/Level: expected an
/// integer, got string". On failure `into` may be partly changed: when
/// `documentRead` is given it is set to true once the text was one JSON object
/// whose fields were visited (so every field without a problem was read).
Result<void> ReadJson(std::string_view text, Record& into, bool strict = false, bool* documentRead = nullptr);

}  // namespace hg

/*
 * Fills a record from a parsed JSON object by letting the record list its fields and looking each
 * one up by name. Read starts the walk, ReadObject keeps a stack of the objects being read, and
 * the Field overloads get their value and its path from Member. Problems are collected and the
 * walk goes on, so one call reports many faults and the fields without a problem are still set. A
 * missing member leaves its field unchanged. The root document is held by reference and must
 * outlive the reader.
 */
#include "platform/scene/JsonReader.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace hg {
namespace {

// Member names inside a JSON path follow the JSON Pointer escapes.
std::string PathSegment(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  // Going character by character means the "~" of an escape is not escaped again: "a/b~c" becomes
  // "a~1b~0c".
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Describe(const JsonValue& j) {
  if (j.is_number()) return "number " + j.dump();
  return j.type_name();
}

constexpr size_t kMaxReportedErrors = 20;

}  // namespace

JsonReader::JsonReader(const JsonValue& root, bool strict) : root_(root), strict_(strict) {}

Result<void> JsonReader::Read(Record& into) {
  // Clearing old errors lets the same reader be used for another read.
  errors_.clear();
  if (!root_.is_object()) {
    AddError("/", "expected an object, got " + Describe(root_));
  } else {
    ReadObject(root_, "", into);
  }
  if (errors_.empty()) return {};
  std::string message;
  for (size_t i = 0; i < errors_.size() && i < kMaxReportedErrors; ++i) {
    if (i) message += "; ";
    message += errors_[i];
  }
  // With 23 problems the message holds the first 20 and ends in "and 3 more".
  if (errors_.size() > kMaxReportedErrors) {
    message += "; and " + std::to_string(errors_.size() - kMaxReportedErrors) + " more";
  }
  return Fail(std::move(message));
}

void JsonReader::ReadObject(const JsonValue& object, std::string path, Record& into) {
  Frame frame{&object, std::move(path), {}};
  // The frame lives on this call's stack. Putting the outer one back makes the fields after a
  // nested record look in their own object again, and keeps top_ from pointing at a dead frame.
  Frame* outer = std::exchange(top_, &frame);
  into.VisitFields(*this);
  top_ = outer;
  if (!strict_) return;
  // Unknown members can only be told once the record has listed its fields, so this runs after the
  // visit. Nested objects have had their own check in their own call.
  for (const auto& [key, value] : object.items()) {
    if (std::find(frame.visited.begin(), frame.visited.end(), key) == frame.visited.end()) {
      AddError(frame.path + "/" + PathSegment(key), "unknown member");
    }
  }
}

const JsonValue* JsonReader::Member(std::string_view name, std::string& path) {
  // A list element has no name, so List leaves it here for the next lookup. It is taken only once:
  // if the element is a record, the fields inside it must be found by name.
  if (element_) {
    path = elementPath_;
    return std::exchange(element_, nullptr);
  }
  assert(top_ && "JsonReader field visited outside Read()");
  std::string key(name);
  path = top_->path + "/" + PathSegment(key);
  auto it = top_->object->find(key);
  // The name is noted even when the member is missing; the strict check only compares it with
  // members that exist.
  top_->visited.push_back(std::move(key));
  return it == top_->object->end() ? nullptr : &*it;
}

void JsonReader::AddError(const std::string& path, std::string_view problem) {
  errors_.push_back(path + ": " + std::string(problem));
}

void JsonReader::Field(std::string_view name, int& value) {
  std::string path;
  const JsonValue* j = Member(name, path);
  if (!j) return;
  // A number written as 1.0 is a float and is refused. Unsigned values are compared as unsigned:
  // 18446744073709551615 read as a signed 64-bit number would be -1 and pass the range test.
  if (!j->is_number_integer()) {
    AddError(path, "expected an integer, got " + Describe(*j));
  } else if (j->is_number_unsigned() ? j->get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                                     : j->get<int64_t>() < INT_MIN || j->get<int64_t>() > INT_MAX) {
    AddError(path, "integer " + j->dump() + " is out of range");
  } else {
    value = static_cast<int>(j->get<int64_t>());
  }
}

void JsonReader::Field(std::string_view name, float& value) {
  std::string path;
  const JsonValue* j = Member(name, path);
  if (!j) return;
  float f = 0;
  if (ReadFloats(*j, path, 0, &f)) value = f;
}

bool JsonReader::ReadFloats(const JsonValue& j, const std::string& path, size_t n, float* out) {
  // n == 0 reads a single number rather than an array.
  auto one = [&](const JsonValue& v, const std::string& at, float& into) {
    if (!v.is_number()) {
      AddError(at, "expected a number, got " + Describe(v));
      return false;
    }
    double d = v.get<double>();
    // The limit is tested on the double, because converting a value beyond float's range is
    // undefined. 1e39 is refused here.
    if (std::fabs(d) > FLT_MAX) {
      AddError(at, "number " + v.dump() + " is out of range");
      return false;
    }
    into = static_cast<float>(d);
    return true;
  };
  if (n == 0) return one(j, path, *out);
  if (!j.is_array() || j.size() != n) {
    AddError(path, "expected an array of " + std::to_string(n) + " numbers, got " +
                       (j.is_array() ? "an array of " + std::to_string(j.size()) : Describe(j)));
    return false;
  }
  // Numbers are gathered apart and copied only when each one is good, so a bad element leaves the
  // field as it was. The buffer limits n to 4.
  float tmp[4] = {};
  bool ok = true;
  // The call stands before "&& ok" so that it still runs after a failure: [1, "a", "b"] gives
  // errors at both /1 and /2.
  for (size_t i = 0; i < n; ++i) ok = one(j[i], path + "/" + std::to_string(i), tmp[i]) && ok;
  if (ok) std::copy(tmp, tmp + n, out);
  return ok;
}

void JsonReader::Field(std::string_view name, bool& value) {
  std::string path;
  const JsonValue* j = Member(name, path);
  if (!j) return;
  if (j->is_boolean()) {
    value = j->get<bool>();
  } else {
    AddError(path, "expected true or false, got " + Describe(*j));
  }
}

void JsonReader::Field(std::string_view name, std::string& value) {
  std::string path;
  const JsonValue* j = Member(name, path);
  if (!j) return;
  if (j->is_string()) {
    value = j->get<std::string>();
  } else {
    AddError(path, "expected a string, got " + Describe(*j));
  }
}

void JsonReader::Field(std::string_view name, Vec2& value) {
  std::string path;
  const JsonValue* j = Member(name, path);
  float v[2];
  if (j && ReadFloats(*j, path, 2, v)) value = {v[0], v[1]};
}

void JsonReader::Field(std::string_view name, Vec3& value) {
  std::string path;
  const JsonValue* j = Member(name, path);
  float v[3];
  if (j && ReadFloats(*j, path, 3, v)) value = {v[0], v[1], v[2]};
}

void JsonReader::Field(std::string_view name, Quat& value) {
  std::string path;
  const JsonValue* j = Member(name, path);
  float v[3];
  // The three numbers are Euler angles; the quaternion is only made once they have been read
  // without a problem.
  if (j && ReadFloats(*j, path, 3, v)) value = Quat::Euler(v[0], v[1], v[2]);
}

void JsonReader::Nested(std::string_view name, Record& value) {
  std::string path;
  const JsonValue* j = Member(name, path);
  if (!j) return;
  if (j->is_object()) {
    ReadObject(*j, std::move(path), value);
  } else {
    AddError(path, "expected an object, got " + Describe(*j));
  }
}

void JsonReader::List(std::string_view name, ListAccess& list) {
  std::string path;
  const JsonValue* j = Member(name, path);
  if (!j) return;
  if (!j->is_array()) {
    AddError(path, "expected an array, got " + Describe(*j));
    return;
  }
  // The old entries are gone from here on, even if an element then fails to read; such an element
  // keeps its freshly constructed value.
  list.Reset(j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    element_ = &(*j)[i];
    elementPath_ = path + "/" + std::to_string(i);
    list.VisitElement(i, *this);
    // Clears the element in case the visit did not take it; otherwise the next named field would
    // receive it.
    element_ = nullptr;
  }
}

// The problem is reported whether or not the member was in the document, so a default value that
// breaks the condition is refused as well.
void JsonReader::Require(std::string_view name, bool ok, std::string_view problem) {
  // Only a record's own members are checked; list entries have no name.
  if (ok || !top_ || element_) return;
  AddError(top_->path + "/" + PathSegment(name), problem);
}

void JsonReader::Reference(std::string_view name, RefSlot&) {
  std::string path;
  // Only a missing member is accepted. Even a null one is an error here, whereas ContentReader's
  // override lets null pass.
  if (Member(name, path)) AddError(path, "references are not supported in saved records");
}

}  // namespace hg

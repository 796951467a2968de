/*
 * Walks a schema and a document together from the root, written "$", and gathers what breaks in
 * one list instead of stopping at the first failure. Each value is tested against its own schema
 * node first; then members and elements are checked by recursion, with the path growing on the way
 * down. Nothing is kept between calls except the fixed set of known keywords.
 */
#pragma once
// Checks a JSON document against a JSON Schema, for the keywords the game's
// schemas use. A keyword it does not know is reported as an error, so a
// schema can never say more than what is checked.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace hg::test {

class SchemaCheck {
 public:
  using Json = nlohmann::json;

  /// Every place where `doc` breaks `schema`, as "path: what"; empty when it holds.
  static std::vector<std::string> Errors(const Json& schema, const Json& doc) {
    std::vector<std::string> errors;
    Check(schema, doc, "$", errors);
    return errors;
  }

 private:
  // A type name outside this list matches nothing, so it ends up as a type error. "integer" goes
  // by how the number is stored: 3 passes, 3.0 only passes as "number".
  static bool IsType(const Json& doc, const std::string& type) {
    if (type == "object") return doc.is_object();
    if (type == "array") return doc.is_array();
    if (type == "string") return doc.is_string();
    if (type == "integer") return doc.is_number_integer();
    if (type == "number") return doc.is_number();
    if (type == "boolean") return doc.is_boolean();
    if (type == "null") return doc.is_null();
    return false;
  }

  // Appends to `errors` and never clears it, so the recursive calls share one list. `at` is the
  // path so far: member "a", element 2 gives "$.a[2]".
  static void Check(const Json& schema, const Json& doc, const std::string& at, std::vector<std::string>& errors) {
    static const std::set<std::string> known = {"$schema", "$id", "title", "description", "type", "required", "properties",
                                                "additionalProperties", "items", "enum", "const", "pattern", "minimum",
                                                "minLength"};
    for (const auto& [keyword, value] : schema.items()) {
      if (!known.count(keyword)) errors.push_back(at + ": the schema uses '" + keyword + "', which is not checked");
    }
    if (auto type = schema.find("type"); type != schema.end()) {
      // "type" may be one name or a list of names; both become a list, and matching one of them is
      // enough.
      const std::vector<std::string> types = type->is_array() ? type->get<std::vector<std::string>>()
                                                              : std::vector<std::string>{type->get<std::string>()};
      bool any = false;
      for (const auto& t : types) any = any || IsType(doc, t);
      if (!any) errors.push_back(at + ": " + doc.dump() + " is not of type " + type->dump());
    }
    if (auto c = schema.find("const"); c != schema.end() && *c != doc) errors.push_back(at + ": not " + c->dump());
    if (auto e = schema.find("enum"); e != schema.end() && std::find(e->begin(), e->end(), doc) == e->end()) {
      errors.push_back(at + ": " + doc.dump() + " is none of " + e->dump());
    }
    // A wrong type does not end the check, so each group below asks for the kind of value first;
    // reading a number as a string would throw.
    if (doc.is_string()) {
      const auto& text = doc.get_ref<const std::string&>();
      // The search is unanchored: "b" matches "abc" unless the pattern itself has ^ and $.
      if (auto p = schema.find("pattern"); p != schema.end() && !std::regex_search(text, std::regex(p->get<std::string>()))) {
        errors.push_back(at + ": '" + text + "' does not match " + p->dump());
      }
      if (auto m = schema.find("minLength"); m != schema.end() && text.size() < m->get<size_t>()) {
        errors.push_back(at + ": shorter than " + m->dump());
      }
    }
    if (doc.is_number()) {
      // The bound is inclusive: with a minimum of 5, 5 passes and 4.9 is reported.
      if (auto m = schema.find("minimum"); m != schema.end() && doc.get<double>() < m->get<double>()) {
        errors.push_back(at + ": below " + m->dump());
      }
    }
    if (doc.is_object()) {
      if (auto r = schema.find("required"); r != schema.end()) {
        for (const auto& name : *r) {
          if (!doc.contains(name.get<std::string>())) errors.push_back(at + ": lacks " + name.dump());
        }
      }
      const auto props = schema.find("properties");
      const auto extra = schema.find("additionalProperties");
      for (const auto& [name, value] : doc.items()) {
        // A listed member is checked by its own schema alone; "additionalProperties" only governs
        // the rest. There, false rejects the member, an object is the schema it must meet, and
        // true or no such keyword accepts it unchecked.
        if (props != schema.end() && props->contains(name)) {
          Check((*props)[name], value, at + "." + name, errors);
        } else if (extra != schema.end()) {
          if (extra->is_boolean() && !extra->get<bool>()) {
            errors.push_back(at + ": has '" + name + "', which the schema does not allow");
          } else if (extra->is_object()) {
            Check(*extra, value, at + "." + name, errors);
          }
        }
      }
    }
    if (doc.is_array()) {
      if (auto items = schema.find("items"); items != schema.end()) {
        for (size_t i = 0; i < doc.size(); ++i) Check(*items, doc[i], at + "[" + std::to_string(i) + "]", errors);
      }
    }
  }
};

}  // namespace hg::test

#pragma once
// Writes a saved record to a key of the preference store as JSON text, and
// reads it back. Knows nothing of which records or keys the game uses.
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Result.h"
#include "platform/store/PrefStore.h"

namespace hg {

/// What Load and Override produce. When the stored text could not be used,
/// `Value` is the record the caller passed in, `Error` says why, and
/// `UnreadableText` holds the stored text (if it could be read at all) so the
/// caller can set it aside before a later save overwrites it. When the text
/// was a JSON object of which only some fields did not fit (`Partial`),
/// `Value` is the record read from it instead: the fields that fit, the others
/// at their construction defaults, each named in `Error`.
template <class T>
struct [[nodiscard]] LoadResult {
  T Value;
  std::optional<std::string> Error;
  std::optional<std::string> UnreadableText;
  bool Partial = false;

  /// True when the stored text was read, or there was none.
  bool Ok() const { return !Error.has_value(); }
};

class SaveExtension {
 public:
  /// Stores `value` as JSON text under key `id`, replacing any previous text.
  /// Does not flush the store. `value` is only read. Fails when the store
  /// refuses the write.
  template <class T>
    requires std::derived_from<T, Record>
  static Result<void> Save(T& value, std::string_view id, PrefStore& store) {
    return SaveRecord(value, id, store);
  }

  /// The record stored under `id`, read into a newly constructed T; when the
  /// key is absent, `defaultValue` itself. When the store cannot be read or
  /// the text is not a JSON object, `defaultValue` with the error; when some
  /// of its fields do not fit, the rest of the record with the error (see
  /// LoadResult).
  template <class T>
    requires std::derived_from<T, Record> && std::default_initializable<T>
  static LoadResult<T> Load(std::string_view id, T defaultValue, PrefStore& store) {
    auto text = store.Read(id);
    if (!text) return {std::move(defaultValue), ReadFailure(id, text.Error()), std::nullopt};
    if (!text.Value()) return {std::move(defaultValue), std::nullopt, std::nullopt};
    T loaded{};
    bool documentRead = false;
    if (auto parsed = ReadText(*text.Value(), loaded, &documentRead); !parsed) {
      // One field that does not fit must not cost the player the others.
      if (documentRead) return {std::move(loaded), ParseFailure(id, parsed.Error()), std::move(*text.Value()), true};
      return {std::move(defaultValue), ParseFailure(id, parsed.Error()), std::move(*text.Value())};
    }
    return {std::move(loaded), std::nullopt, std::nullopt};
  }

  /// `value` with the members of the text stored under `id` applied onto it
  /// (members present replace fields, the others are left as they were).
  /// When the key is absent, or the text cannot be read, `value` unchanged
  /// (with the error in the second case).
  template <class T>
    requires std::derived_from<T, Record> && std::default_initializable<T>
  static LoadResult<T> Override(std::string_view id, T value, PrefStore& store) {
    auto text = store.Read(id);
    if (!text) return {std::move(value), ReadFailure(id, text.Error()), std::nullopt};
    if (!text.Value()) return {std::move(value), std::nullopt, std::nullopt};
    // Checked on a scratch record first so a bad text leaves `value` whole;
    // the field types, and so the problems found, are the same.
    T scratch{};
    if (auto parsed = ReadText(*text.Value(), scratch); !parsed) {
      return {std::move(value), ParseFailure(id, parsed.Error()), std::move(*text.Value())};
    }
    (void)ReadText(*text.Value(), value);
    return {std::move(value), std::nullopt, std::nullopt};
  }

 private:
  static Result<void> SaveRecord(Record& value, std::string_view id, PrefStore& store);
  static Result<void> ReadText(const std::string& text, Record& into, bool* documentRead = nullptr);
  static std::string ReadFailure(std::string_view id, const std::string& why);
  static std::string ParseFailure(std::string_view id, const std::string& why);
};

}  // namespace hg

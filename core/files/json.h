#pragma once
// A small JSON value with a strict reader and a deterministic writer, for the session files.
// Numbers keep their text, so that a double read back is the double written.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pellmark {

class TJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TJson {
  enum class TKind { Null, Bool, Number, String, Array, Object };
  TKind Kind = TKind::Null;
  bool Bool = false;
  std::string Text;  // a string's value, or a number's text
  std::vector<TJson> Items;
  std::vector<std::pair<std::string, TJson>> Members;  // in the order written

  // Declared here and defaulted in json.cpp: clang checks std::pair<std::string, TJson> while
  // an implicit constructor is being defined and finds TJson incomplete there.
  TJson();

  static TJson Number(double v);
  // A single-precision value, as the shortest text that reads back as the same float.
  static TJson Single(float v);
  static TJson Number(int64_t v);
  static TJson String(std::string s);
  static TJson Boolean(bool b);
  static TJson Array() {
    TJson j;
    j.Kind = TKind::Array;
    return j;
  }
  static TJson Object() {
    TJson j;
    j.Kind = TKind::Object;
    return j;
  }

  TJson& Add(std::string key, TJson value);  // an object's member
  TJson& Push(TJson value);                  // an array's item

  // A member by key, or nullptr. Typed getters throw TJsonError naming the key when the
  // member is missing or of another type.
  const TJson* Find(std::string_view key) const;
  const TJson& Get(std::string_view key) const;
  double AsDouble(std::string_view what = "value") const;
  int64_t AsInt(std::string_view what = "value") const;
  bool AsBool(std::string_view what = "value") const;
  const std::string& AsString(std::string_view what = "value") const;
};

// Throws TJsonError with the byte offset of the first fault. Strict: strings must be UTF-8,
// numbers have no leading zeros, an object has no key twice; nesting deeper than 64 levels is
// refused.
TJson ParseJson(std::string_view text);
// Two-space indented, members in their order, strings escaped as JSON requires. Throws
// TJsonError for a string that is not UTF-8 rather than write what no reader takes.
std::string WriteJson(const TJson& value);

}  // namespace pellmark

/*
 * Holds JSON values as a TJson tree: numbers are kept as their text, and objects keep their
 * members in order as key and value pairs. Builder functions make values, and the As accessors
 * check the kind and throw TJsonError naming the field. ParseJson runs Reader, a recursive-descent
 * parser over a string_view with one position i_ that every error message reports. WriteJson
 * writes the tree indented by two spaces per level and refuses any text that is not UTF-8.
 */
#include "core/files/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/data/text_util.h"

namespace pellmark {

TJson::TJson() = default;

namespace {

// The shortest text that reads back as the same value of its type, whatever the locale: a
// single at 0.35 is written 0.35, not 0.3499999940395355.
template <typename T>
TJson NumberOf(T v) {
  TJson j;
  j.Kind = TJson::TKind::Number;
  // JSON has no NaN or infinity, so these are written as 0.
  if (!std::isfinite(v)) v = 0;
  char buf[32];
  // to_chars without a format gives the shortest text that reads back to the same value of T.
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  j.Text.assign(buf, res.ptr);
  return j;
}

}  // namespace

TJson TJson::Number(double v) { return NumberOf(v); }

TJson TJson::Single(float v) { return NumberOf(v); }

TJson TJson::Number(int64_t v) {
  TJson j;
  j.Kind = TKind::Number;
  // 24 bytes hold the longest int64 text, the 20 characters of the minimum.
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  j.Text.assign(buf, res.ptr);
  return j;
}

TJson TJson::String(std::string s) {
  TJson j;
  j.Kind = TKind::String;
  j.Text = std::move(s);
  return j;
}

TJson TJson::Boolean(bool b) {
  TJson j;
  j.Kind = TKind::Bool;
  j.Bool = b;
  return j;
}

// Appends without checking for an equal key, and returns the stored value so the caller can fill
// it in place.
TJson& TJson::Add(std::string key, TJson value) {
  Members.emplace_back(std::move(key), std::move(value));
  return Members.back().second;
}

TJson& TJson::Push(TJson value) {
  Items.push_back(std::move(value));
  return Items.back();
}

// A linear search where the first equal key wins; it gives nullptr for anything that is not an
// object.
const TJson* TJson::Find(std::string_view key) const {
  if (Kind != TKind::Object) return nullptr;
  for (const auto& [k, v] : Members)
    if (k == key) return &v;
  return nullptr;
}

const TJson& TJson::Get(std::string_view key) const {
  const TJson* j = Find(key);
  if (!j) throw TJsonError("\"" + std::string(key) + "\" is missing");
  return *j;
}

namespace {
[[noreturn]] void WrongType(std::string_view what, const char* expected) {
  throw TJsonError("\"" + std::string(what) + "\" is not " + expected);
}
}  // namespace

double TJson::AsDouble(std::string_view what) const {
  if (Kind != TKind::Number) WrongType(what, "a number");
  double v = 0;
  // A value too large for double, such as 1e400, fails here and is reported as not a finite
  // number.
  const auto res = std::from_chars(Text.data(), Text.data() + Text.size(), v);
  if (res.ec != std::errc() || !std::isfinite(v)) WrongType(what, "a finite number");
  return v;
}

int64_t TJson::AsInt(std::string_view what) const {
  if (Kind != TKind::Number) WrongType(what, "a number");
  int64_t v = 0;
  // The whole text must be read: 1.5 stops at the dot and 1e3 at the e, so both are refused, as is
  // a value beyond int64.
  const auto res = std::from_chars(Text.data(), Text.data() + Text.size(), v);
  if (res.ec != std::errc() || res.ptr != Text.data() + Text.size())
    WrongType(what, "a whole number");
  return v;
}

bool TJson::AsBool(std::string_view what) const {
  if (Kind != TKind::Bool) WrongType(what, "true or false");
  return Bool;
}

const std::string& TJson::AsString(std::string_view what) const {
  if (Kind != TKind::String) WrongType(what, "a string");
  return Text;
}

namespace {

class Reader {
 public:
  explicit Reader(std::string_view t) : t_(t) {}

  // One value, then only whitespace up to the end.
  TJson Document() {
    TJson v = Value(0);
    Space();
    if (i_ != t_.size()) Fail("text after the end");
    return v;
  }

 private:
  // Reports i_ as it is, so callers move i_ back first when the error belongs to an earlier byte.
  [[noreturn]] void Fail(const std::string& what) const {
    throw TJsonError(what + " at byte " + std::to_string(i_));
  }
  void Space() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r'))
      ++i_;
  }
  // Skips whitespace before looking; Word does not, so Value calls Space before it.
  bool Take(char c) {
    Space();
    if (i_ < t_.size() && t_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail(std::string("expected '") + c + "'");
  }
  bool Word(std::string_view w) {
    if (t_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  TJson Value(int depth) {
    // The top value is depth 0; a value more than 64 levels below it is refused before the
    // recursion goes deeper.
    if (depth > 64) Fail("nesting too deep");
    Space();
    if (i_ >= t_.size()) Fail("unexpected end");
    const char c = t_[i_];
    if (c == '{') return ObjectValue(depth);
    if (c == '[') return ArrayValue(depth);
    if (c == '"') return TJson::String(StringValue());
    if (Word("true")) return TJson::Boolean(true);
    if (Word("false")) return TJson::Boolean(false);
    if (Word("null")) return TJson{};
    // Anything else is tried as a number: a trailing comma as in [1,] ends here with "not a
    // value".
    return NumberValue();
  }

  TJson ObjectValue(int depth) {
    ++i_;
    TJson o = TJson::Object();
    // The byte offset of each key's opening quote, in step with Members, so a duplicate error
    // points at the key.
    std::vector<size_t> keyOffsets;
    if (Take('}')) return o;
    do {
      Space();
      if (i_ >= t_.size() || t_[i_] != '"') Fail("expected a key");
      const size_t keyAt = i_;
      std::string key = StringValue();
      Expect(':');
      o.Add(std::move(key), Value(depth + 1));
      keyOffsets.push_back(keyAt);
    } while (Take(','));
    Expect('}');
    // Readers disagree on which of two equal keys counts: a file with both is refused.
    std::vector<size_t> order(o.Members.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    // Indices are sorted by key and then by position, so equal keys sit next to each other,
    // earlier first. In {"a":1,"b":2,"a":3} the order is 0, 2, 1 and the error points at the
    // second "a".
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return o.Members[a].first < o.Members[b].first ||
             (o.Members[a].first == o.Members[b].first && a < b);
    });
    for (size_t k = 1; k < order.size(); ++k) {
      if (o.Members[order[k]].first != o.Members[order[k - 1]].first) continue;
      i_ = keyOffsets[order[k]];
      Fail("duplicate key \"" + o.Members[order[k]].first + "\"");
    }
    return o;
  }

  TJson ArrayValue(int depth) {
    ++i_;
    TJson a = TJson::Array();
    if (Take(']')) return a;
    do a.Push(Value(depth + 1));
    while (Take(','));
    Expect(']');
    return a;
  }

  // The grammar is an optional minus, an integer part, an optional fraction and an optional
  // exponent; a leading plus or dot is refused. The exact text is kept, and conversion waits for
  // AsDouble or AsInt.
  TJson NumberValue() {
    const size_t start = i_;
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    auto digits = [&] {
      const size_t s = i_;
      while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
      return i_ > s;
    };
    const size_t intStart = i_;
    if (!digits()) Fail("not a value");
    // JSON writes no leading zeros: 01 is no number (other readers take it as octal or refuse).
    if (t_[intStart] == '0' && i_ - intStart > 1) {
      i_ = intStart;
      Fail("a number with a leading zero");
    }
    if (i_ < t_.size() && t_[i_] == '.') {
      ++i_;
      if (!digits()) Fail("digits expected");
    }
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (!digits()) Fail("digits expected");
    }
    TJson n;
    n.Kind = TJson::TKind::Number;
    n.Text.assign(t_.substr(start, i_ - start));
    return n;
  }

  uint32_t Hex4() {
    if (i_ + 4 > t_.size()) Fail("bad \\u escape");
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      // HexDigitValue gives a negative value for a non-hex character.
      const int d = HexDigitValue(t_[i_++]);
      if (d < 0) Fail("bad \\u escape");
      v = (v << 4) | static_cast<uint32_t>(d);
    }
    return v;
  }

  std::string StringValue() {
    ++i_;  // the opening quote
    std::string s;
    for (;;) {
      if (i_ >= t_.size()) Fail("unterminated string");
      const char c = t_[i_++];
      if (c == '"') return s;
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (static_cast<unsigned char>(c) >= 0x80) {
        // The lead byte and up to three after it are checked as one UTF-8 sequence and copied
        // whole; on a bad one i_ steps back to the lead byte for the message.
        const size_t n = Utf8SequenceLength(t_.substr(i_ - 1, 4));
        if (n == 0) {
          --i_;
          Fail("text that is not UTF-8");
        }
        s.append(t_.substr(i_ - 1, n));
        i_ += n - 1;
        continue;
      }
      if (c != '\\') {
        s += c;
        continue;
      }
      if (i_ >= t_.size()) Fail("unterminated string");
      const char e = t_[i_++];
      switch (e) {
        case '"':
          s += '"';
          break;
        case '\\':
          s += '\\';
          break;
        case '/':
          s += '/';
          break;
        case 'b':
          s += '\b';
          break;
        case 'f':
          s += '\f';
          break;
        case 'n':
          s += '\n';
          break;
        case 'r':
          s += '\r';
          break;
        case 't':
          s += '\t';
          break;
        case 'u': {
          uint32_t cp = Hex4();
          if (cp >= 0xD800 && cp < 0xDC00 && t_.substr(i_, 2) == "\\u") {
            i_ += 2;
            const uint32_t low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("bad surrogate pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            Fail("bad surrogate pair");
          }
          AppendUtf8(s, cp);
          break;
        }
        default:
          Fail("bad escape");
      }
    }
  }

  std::string_view t_;
  size_t i_ = 0;
};

void WriteString(std::string& out, const std::string& s) {
  // JSON is UTF-8: bytes that are not would make a file no other reader takes.
  if (!IsValidUtf8(s)) throw TJsonError("a text is not UTF-8");
  out += '"';
  for (char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char hex[] = "0123456789abcdef";
          out += "\\u00";
          out += hex[(c >> 4) & 0xF];
          out += hex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// indent is the nesting level, two spaces each; empty containers stay on one line, and members go
// out in stored order.
void Write(std::string& out, const TJson& v, int indent) {
  const std::string pad(static_cast<size_t>(indent) * 2, ' ');
  switch (v.Kind) {
    case TJson::TKind::Null:
      out += "null";
      return;
    case TJson::TKind::Bool:
      out += v.Bool ? "true" : "false";
      return;
    case TJson::TKind::Number:
      out += v.Text;
      return;
    case TJson::TKind::String:
      WriteString(out, v.Text);
      return;
    case TJson::TKind::Array:
      if (v.Items.empty()) {
        out += "[]";
        return;
      }
      out += "[\n";
      for (size_t k = 0; k < v.Items.size(); ++k) {
        out += pad + "  ";
        Write(out, v.Items[k], indent + 1);
        out += k + 1 < v.Items.size() ? ",\n" : "\n";
      }
      out += pad + "]";
      return;
    case TJson::TKind::Object:
      if (v.Members.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      for (size_t k = 0; k < v.Members.size(); ++k) {
        out += pad + "  ";
        WriteString(out, v.Members[k].first);
        out += ": ";
        Write(out, v.Members[k].second, indent + 1);
        out += k + 1 < v.Members.size() ? ",\n" : "\n";
      }
      out += pad + "}";
      return;
  }
}

}  // namespace

TJson ParseJson(std::string_view text) { return Reader(text).Document(); }

// A TJsonError from a non-UTF-8 text leaves the function, so no partial text is returned.
std::string WriteJson(const TJson& value) {
  std::string out;
  Write(out, value, 0);
  out += '\n';
  return out;
}

}  // namespace pellmark

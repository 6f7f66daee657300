// The JSON reader and writer of the session files.
#include "core/files/json.h"

#include <gtest/gtest.h>

using namespace pellmark;

// Builds one object holding every kind of value, writes it, and checks the escapes in the text, a
// byte-for-byte rewrite of the parsed tree, exact doubles and that members keep the order they
// were added in.
TEST(Json, RoundTripKeepsValuesOrderAndExactDoubles) {
  TJson o = TJson::Object();
  o.Add("format", TJson::String("pellmark-session"));
  o.Add("version", TJson::Number(int64_t{1}));
  o.Add("text", TJson::String("A\tB\r\n1,5\t\"2\"\n\\ \x01 \xC3\xA4"));
  // 0.1 + 0.2 is not the double nearest 0.3, so reading it back equal needs all the digits that
  // tell the two apart; -1.5e-300 needs a three-digit negative exponent.
  o.Add("third", TJson::Number(0.1 + 0.2));
  o.Add("tiny", TJson::Number(-1.5e-300));
  o.Add("flag", TJson::Boolean(true));
  // Add returns a reference to the stored member, so the values pushed below end up inside o.
  TJson& rows = o.Add("rows", TJson::Array());
  rows.Push(TJson::Number(int64_t{-7}));
  // A default-constructed value still counts as an item, as the size check of 2 shows.
  rows.Push(TJson{});
  const std::string text = WriteJson(o);
  EXPECT_NE(text.find("\"text\": \"A\\tB\\r\\n1,5\\t\\\"2\\\"\\n\\\\ \\u0001 \xC3\xA4\""),
            std::string::npos)
      << text;
  const TJson back = ParseJson(text);
  EXPECT_EQ(WriteJson(back), text);
  EXPECT_EQ(back.Get("text").AsString(), o.Get("text").AsString());
  EXPECT_EQ(back.Get("third").AsDouble(), 0.1 + 0.2);
  EXPECT_EQ(back.Get("tiny").AsDouble(), -1.5e-300);
  EXPECT_EQ(back.Get("version").AsInt(), 1);
  EXPECT_TRUE(back.Get("flag").AsBool());
  EXPECT_EQ(back.Get("rows").Items.size(), 2u);
  EXPECT_EQ(back.Members.front().first, "format");
}

// A single-precision value is written as the shortest text that reads back to the same float:
// a bar at 0.35 is 0.35 in the file, not 0.3499999940395355.
TEST(Json, SinglesAsTheirShortestText) {
  // Each text is read back as a double and narrowed, so it must name the same float; 3.4028235e38f
  // is the largest finite float, and even it fits in 14 characters.
  for (const float v : {0.35f, 0.2f, 0.8f, 0.25f, 9.5f, 19.0f, 1e-7f, 3.4028235e38f}) {
    const TJson j = TJson::Single(v);
    EXPECT_EQ(static_cast<float>(ParseJson(j.Text).AsDouble()), v) << j.Text;
    EXPECT_LE(j.Text.size(), 14u) << j.Text;
  }
  EXPECT_EQ(TJson::Single(0.35f).Text, "0.35");
  EXPECT_EQ(TJson::Single(19.0f).Text, "19");
  // Widening the float to a double first gives the double's full digits, which is why Single
  // exists.
  EXPECT_EQ(TJson::Number(static_cast<double>(0.35f)).Text, "0.3499999940395355");
}

TEST(Json, EscapesAndSurrogatesRead) {
  EXPECT_EQ(ParseJson(R"("\u00e4\ud83d\ude00\/")").AsString(), "\xC3\xA4\xF0\x9F\x98\x80/");
}

// Byte offsets count from zero: in {"a": 1, "b": 2, "a": 3} byte 17 is the quote that opens the
// second "a", and in {"v": -01} byte 7 is the zero, not the minus sign.
TEST(Json, BrokenTextIsRefusedWithWhereAndWhat) {
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "unexpected end at byte 0"},
      {"{\"a\": 1", "expected '}' at byte 7"},
      {"{\"a\" 1}", "expected ':'"},
      {"[1, 2,]", "not a value"},
      {"\"abc", "unterminated string"},
      {"\"a\nb\"", "control character"},
      {"01x", "a number with a leading zero at byte 0"},
      {"1x", "text after the end"},
      {"{\"v\": -01}", "a number with a leading zero at byte 7"},
      {"{\"a\": 1, \"b\": 2, \"a\": 3}", "duplicate key \"a\" at byte 17"},
      {"{\"b\": {}, \"a\": [{\"x\": 1, \"x\": 1}]}", "duplicate key \"x\""},
      {"\"Gr\xF6\xDF"
       "e\"",
       "text that is not UTF-8 at byte 3"},
      {"\"\xC0\xAF\"", "not UTF-8"},
      {"\"\xED\xA0\x80\"", "not UTF-8"},
      {"1.", "digits expected"},
      {"\"\\ud800\"", "bad surrogate pair"},
      {"{} {}", "text after the end"},
      {std::string(100, '['), "nesting too deep"},
      {"nul", "not a value"},
  };
  for (const Case& c : cases) {
    try {
      ParseJson(c.text);
      // Only reached when nothing was thrown; the loop still goes on to the remaining cases.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const TJsonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.text << " -> " << e.what();
    }
  }
}

// What no other reader takes is not written: a string that is not UTF-8 is refused.
TEST(Json, WriterRefusesTextThatIsNotUtf8) {
  // Each bad string is tried both as a value and as a key, since the writer must refuse either.
  for (const char* bad : {"Gr\xF6\xDF"
                          "e",
                          "\xC3", "\xF4\x90\x80\x80", "\xED\xB0\x80"}) {
    TJson o = TJson::Object();
    o.Add("input", TJson::String(bad));
    EXPECT_THROW(WriteJson(o), TJsonError) << bad;
    TJson key = TJson::Object();
    key.Add(bad, TJson::Number(int64_t{1}));
    EXPECT_THROW(WriteJson(key), TJsonError) << bad;
  }
  EXPECT_NO_THROW(WriteJson(TJson::String("Gr\xC3\xB6\xC3\x9F\x65 \xC2\xB5m \xF0\x9F\x98\x80")));
}

TEST(Json, TypedGettersNameTheKey) {
  // The getters do not convert between kinds: the string "960" is not a number, 1.5 is not an
  // integer and 1 is not a boolean.
  const TJson o = ParseJson(R"({"w": "960", "n": 1.5, "b": 1})");
  EXPECT_THROW(o.Get("missing"), TJsonError);
  try {
    o.Get("w").AsDouble("w");
    ADD_FAILURE();
  } catch (const TJsonError& e) {
    EXPECT_STREQ(e.what(), "\"w\" is not a number");
  }
  EXPECT_THROW(o.Get("n").AsInt("n"), TJsonError);
  EXPECT_THROW(o.Get("b").AsBool("b"), TJsonError);
  // Find reports a missing key with nullptr, while Get throws.
  EXPECT_EQ(o.Find("x"), nullptr);
}

// Session files: written and read back to the same panel and input; broken, foreign and newer
// files refused with a reason.
#include "core/files/session.h"

#include <gtest/gtest.h>

using namespace pellmark;

namespace {
TSession Changed() {
  TSession s;
  s.Input = "A\tB\r\n1,5\t\"2\"\n\n\xC3\xA4\t3\n";
  s.Format = TFormatSettings{','};
  TPanel& p = s.Panel;
  p.Width = "1195";
  p.LowY = "-0,5";
  p.YStep = "0,25";
  p.FontName = "Times New Roman";
  p.ErrorBarItem = 2;
  p.Bar(TBar::GroupGaps) = 0.52f;
  p.Bar(TBar::AxisLine) = 3;
  p.RowSize(2) = 17;
  p.AxisColor = 0x80FF0000u;
  p.DrawGrid = true;
  p.SameSize = true;
  p.Rows[1] = {5, 0xFF102030u, true};
  p.LabelAllowance = 15;
  return s;
}
}  // namespace

TEST(Session, RoundTripKeepsEveryControlAndTheInput) {
  for (const TSession& s : {TSession{}, Changed()}) {
    const std::string text = WriteSession(s);
    const TSession back = ReadSession(text);
    EXPECT_EQ(back, s);
    EXPECT_EQ(WriteSession(back), text);
  }
  EXPECT_NE(WriteSession(Changed()).find("\"version\": 1"), std::string::npos);
}

TEST(Session, RefusesWhatIsNoGoodSession) {
  const std::string good = WriteSession(Changed());
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {good.substr(0, good.size() / 2), "broken session"},
      {"{\"format\": \"other\"}", "not a Pellmark session"},
      {"[1, 2]", "not a Pellmark session"},
      {"", "broken session"},
      {replaced("\"version\": 1", "\"version\": 2"), "newer Pellmark (session version 2"},
      {replaced("\"version\": 1", "\"version\": \"1\""), "\"version\" is not a number"},
      {replaced("\"Width\": \"1195\"", "\"Width\": 1195"), "\"Width\" is not a string"},
      {replaced("\"ErrorBarItem\": 2", "\"ErrorBarItem\": 9"), "out of range 0 to 8"},
      {replaced("\"AxisColor\": \"#80FF0000\"", "\"AxisColor\": \"red\""), "not a colour"},
      {replaced("\"DrawGrid\": true", "\"DrawGrid\": 1"), "\"DrawGrid\" is not true or false"},
      {replaced("\"decimalSeparator\": \",\"", "\"decimalSeparator\": \";\""), "not . or ,"},
      {replaced("\"LabelAllowance\": 15", "\"Other\": 15"), "\"LabelAllowance\" is missing"},
  };
  for (const Case& c : cases) {
    try {
      ReadSession(c.text);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const TSessionError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(Session, FileNames) {
  EXPECT_TRUE(IsSessionFileName("/a/b/figure 3.pellmark"));
  EXPECT_TRUE(IsSessionFileName("F.PELLMARK"));
  EXPECT_FALSE(IsSessionFileName("figure.pellmark.svg"));
  EXPECT_FALSE(IsSessionFileName("pellmark"));
}

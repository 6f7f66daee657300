// The session reader: any bytes are refused with a reason or give a session that writes back
// to itself, holds only what --set could set, and draws an SVG whose style sheet and texts
// are plain rules and character data.
#include <sstream>
#include <string>

#include "core/chart/layout.h"
#include "core/data/text_util.h"
#include "core/files/session.h"
#include "core/files/svg.h"
#include "core/panel/settings_by_name.h"
#include "fuzz/fuzz_input.h"

using namespace pellmark;
using pellmark::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  TSession s;
  try {
    s = ReadSession(text);
  } catch (const TSessionError&) {
    return 0;
  }
  Check(IsValidUtf8(s.Input), "the input read is UTF-8");
  const std::string written = WriteSession(s);
  Check(ReadSession(written) == s, "a session read writes back to itself");
  TPanel checked = s.Panel;
  try {
    CheckPanel(checked, s.Format);
  } catch (const TSettingsError&) {
    pellmark::fuzz::Fail("a session read passes the checks of --set");
  }
  Check(checked == s.Panel, "the checks change nothing of a session read");

  static const pellmark::fuzz::TFuzzMeasurer measurer;
  TLayoutContext ctx;
  ctx.Measurer = &measurer;
  ctx.Format = s.Format;
  TGroupDataSets data;
  try {
    data.ParseText(s.Input, s.Format);
  } catch (const TDataLimitError&) {
    return 0;
  }
  const TPlotSettings settings = BuildSessionModel(s.Panel, data, {}, ctx).Settings;
  std::ostringstream out;
  WriteSvgDocument(data, settings, out, ctx);
  const std::string svg = out.str();
  const size_t open = svg.find("<style>"), close = svg.find("</style>");
  Check(open != std::string::npos && close != std::string::npos, "one style element");
  Check(svg.find_first_of("<>&", open + 7) == close, "the style sheet holds rules only");
  Check(svg.find("</style>", close + 1) == std::string::npos, "the style element ends once");
  Check(IsValidUtf8(svg), "the SVG is UTF-8");
  return 0;
}

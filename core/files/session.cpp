#include "core/files/session.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/chart/settings.h"
#include "core/data/input_reader.h"
#include "core/data/text_util.h"
#include "core/files/json.h"
#include "core/panel/settings_by_name.h"

namespace pellmark {

namespace {

constexpr const char* FormatName = "pellmark-session";
constexpr const char* TooLargeMessage = "the file is larger than a session can be (1 GiB)";

std::string ColorText(uint32_t c) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string s = "#";
  for (int shift = 28; shift >= 0; shift -= 4) s += hex[(c >> shift) & 15];
  return s;
}

uint32_t ColorOf(const TJson& j, const std::string& what) {
  const std::string& s = j.AsString(what);
  uint32_t c = 0;
  if (s.size() != 9 || s[0] != '#')
    throw TSessionError("\"" + what + "\" is not a colour #AARRGGBB");
  for (size_t i = 1; i < s.size(); ++i) {
    const char ch = s[i];
    int d = -1;
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    else if (ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    if (d < 0) throw TSessionError("\"" + what + "\" is not a colour #AARRGGBB");
    c = (c << 4) | static_cast<uint32_t>(d);
  }
  return c;
}

int IntIn(const TJson& j, const std::string& what, int64_t lo, int64_t hi) {
  const int64_t v = j.AsInt(what);
  if (v < lo || v > hi)
    throw TSessionError("\"" + what + "\" is out of range " + std::to_string(lo) + " to " +
                        std::to_string(hi));
  return static_cast<int>(v);
}

// The panel's plain members by name, so that writing and reading cannot disagree.
struct TTextField {
  const char* Name;
  std::string TPanel::*Member;
};
struct TBoolField {
  const char* Name;
  bool TPanel::*Member;
};
struct TColorField {
  const char* Name;
  uint32_t TPanel::*Member;
};

constexpr TTextField TextFields[] = {
    {"Width", &TPanel::Width}, {"Height", &TPanel::Height}, {"LowY", &TPanel::LowY},
    {"HighY", &TPanel::HighY}, {"YStep", &TPanel::YStep},   {"FontName", &TPanel::FontName},
};
constexpr TBoolField BoolFields[] = {
    {"DrawGrid", &TPanel::DrawGrid},
    {"ShowColumn", &TPanel::ShowColumn},
    {"ShowAllPoints", &TPanel::ShowAllPoints},
    {"ShowMidlines", &TPanel::ShowMidlines},
    {"FillBackground", &TPanel::FillBackground},
    {"ColumnFill", &TPanel::ColumnFill},
    {"SameSize", &TPanel::SameSize},
    {"BlackColumnLine", &TPanel::BlackColumnLine},
    {"BlackErrorBars", &TPanel::BlackErrorBars},
};
constexpr TColorField ColorFields[] = {
    {"AxisColor", &TPanel::AxisColor},
    {"TickColor", &TPanel::TickColor},
    {"GridColor", &TPanel::GridColor},
    {"ColumnFillColor", &TPanel::ColumnFillColor},
};

TJson PanelJson(const TPanel& p) {
  TJson o = TJson::Object();
  for (const auto& f : TextFields) o.Add(f.Name, TJson::String(p.*f.Member));
  o.Add("ErrorBarItem", TJson::Number(int64_t{p.ErrorBarItem}));
  TJson& bars = o.Add("Bars", TJson::Object());
  for (int b = 0; b < BarCount; ++b)
    bars.Add(BarInfo(static_cast<TBar>(b)).Name,
             TJson::Number(static_cast<double>(p.Bars[static_cast<size_t>(b)])));
  for (const auto& f : ColorFields) o.Add(f.Name, TJson::String(ColorText(p.*f.Member)));
  for (const auto& f : BoolFields) o.Add(f.Name, TJson::Boolean(p.*f.Member));
  TJson& rows = o.Add("Rows", TJson::Array());
  for (const TPanelRow& r : p.Rows) {
    TJson row = TJson::Object();
    row.Add("SymbolItem", TJson::Number(int64_t{r.SymbolItem}));
    row.Add("Color", TJson::String(ColorText(r.Color)));
    row.Add("Hidden", TJson::Boolean(r.Hidden));
    rows.Push(std::move(row));
  }
  o.Add("LabelAllowance", TJson::Number(int64_t{p.LabelAllowance}));
  return o;
}

// An item index as written; CheckPanel decides whether the list has it.
int ItemOf(const TJson& j, const std::string& what) {
  return static_cast<int>(std::clamp<int64_t>(j.AsInt(what), INT_MIN, INT_MAX));
}

TPanel PanelOf(const TJson& o, TFormatSettings fs) {
  if (o.Kind != TJson::TKind::Object) throw TSessionError("\"panel\" is not an object");
  TPanel p = DefaultPanel();
  for (const auto& f : TextFields) p.*f.Member = o.Get(f.Name).AsString(f.Name);
  p.ErrorBarItem = ItemOf(o.Get("ErrorBarItem"), "ErrorBarItem");
  const TJson& bars = o.Get("Bars");
  for (int b = 0; b < BarCount; ++b) {
    const TTrackBarInfo& info = BarInfo(static_cast<TBar>(b));
    const double v = bars.Get(info.Name).AsDouble(info.Name);
    if (v < info.Min || v > info.Max)
      throw TSessionError(info.Name + "=" + FormatG(v) + " is out of range " + FormatG(info.Min) +
                          " to " + FormatG(info.Max));
    p.Bars[static_cast<size_t>(b)] = static_cast<float>(v);
  }
  for (const auto& f : ColorFields) p.*f.Member = ColorOf(o.Get(f.Name), f.Name);
  for (const auto& f : BoolFields) p.*f.Member = o.Get(f.Name).AsBool(f.Name);
  const TJson& rows = o.Get("Rows");
  if (rows.Kind != TJson::TKind::Array || rows.Items.size() != p.Rows.size())
    throw TSessionError("\"Rows\" must hold " + std::to_string(p.Rows.size()) + " rows");
  for (size_t i = 0; i < p.Rows.size(); ++i) {
    const TJson& r = rows.Items[i];
    p.Rows[i].SymbolItem = ItemOf(r.Get("SymbolItem"), "SymbolItem");
    p.Rows[i].Color = ColorOf(r.Get("Color"), "Color");
    p.Rows[i].Hidden = r.Get("Hidden").AsBool("Hidden");
  }
  p.LabelAllowance = IntIn(o.Get("LabelAllowance"), "LabelAllowance", -100000, 100000);
  // Every value passes the checks of --set: a file holds nothing a user could not set.
  try {
    CheckPanel(p, fs);
  } catch (const TSettingsError& e) {
    throw TSessionError(e.what());
  }
  return p;
}

}  // namespace

std::string WriteSession(const TSession& s) {
  if (!IsValidUtf8(s.Input)) throw TSessionError("the input is not UTF-8 text");
  TJson o = TJson::Object();
  o.Add("format", TJson::String(FormatName));
  o.Add("version", TJson::Number(int64_t{SessionVersion}));
  o.Add("decimalSeparator", TJson::String(std::string(1, s.Format.DecimalSeparator)));
  o.Add("input", TJson::String(s.Input));
  o.Add("panel", PanelJson(s.Panel));
  try {
    return WriteJson(o);
  } catch (const TJsonError& e) {
    throw TSessionError(e.what());
  }
}

TSession ReadSession(std::string_view text) {
  if (text.size() > MaxSessionBytes) throw TSessionError(TooLargeMessage);
  // Earlier versions wrote the bytes of a file in Windows-1252 unchanged into the input; read
  // such a session as the data file would be read now.
  std::string decoded;
  if (!IsValidUtf8(text)) {
    decoded = DecodeText(std::string(text)).Text;
    text = decoded;
  }
  try {
    const TJson o = ParseJson(text);
    const TJson* format = o.Find("format");
    if (!format || format->Kind != TJson::TKind::String || format->Text != FormatName)
      throw TSessionError("not a Pellmark session");
    const int64_t version = o.Get("version").AsInt("version");
    if (version > SessionVersion)
      throw TSessionError("written by a newer Pellmark (session version " +
                          std::to_string(version) + "; this one reads up to " +
                          std::to_string(SessionVersion) + ")");
    if (version < 1) throw TSessionError("unknown session version " + std::to_string(version));
    TSession s;
    const std::string& sep = o.Get("decimalSeparator").AsString("decimalSeparator");
    if (sep != "." && sep != ",") throw TSessionError("\"decimalSeparator\" is not . or ,");
    s.Format.DecimalSeparator = sep[0];
    s.Input = o.Get("input").AsString("input");
    s.Panel = PanelOf(o.Get("panel"), s.Format);
    return s;
  } catch (const TJsonError& e) {
    throw TSessionError(std::string("broken session: ") + e.what());
  }
}

bool IsSessionFileName(std::string_view fileName) {
  constexpr std::string_view ext = ".pellmark";
  if (fileName.size() < ext.size()) return false;
  const std::string_view tail = fileName.substr(fileName.size() - ext.size());
  for (size_t i = 0; i < ext.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ext[i]) return false;
  }
  return true;
}

TSession ReadSessionFile(const std::string& name) {
  try {
    return ReadSession(ReadInput(name, MaxSessionBytes));
  } catch (const TInputTooLarge&) {
    throw TSessionError("cannot open " + name + ": " + TooLargeMessage);
  } catch (const TSessionError& e) {
    throw TSessionError("cannot open " + name + ": " + e.what());
  }
}

TLoadedInput ReadDataOrSession(const std::string& name, TFormatSettings fs) {
  TLoadedInput in;
  if (!IsSessionFileName(name)) {
    TDataInput data = ReadDataInput(name, fs);
    in.Notice = InputNotice(data, name == "-" ? "standard input" : name);
    in.Text = std::move(data.Text);
    in.Lines = std::move(data.Lines);
    in.Format = fs;
    return in;
  }
  TSession s = ReadSessionFile(name);
  in.Text = std::move(s.Input);
  in.Format = s.Format;
  in.Panel = std::move(s.Panel);
  return in;
}

}  // namespace pellmark

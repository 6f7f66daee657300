/*
 * Saves and loads a session as JSON: a format tag, a version, the decimal separator, the input
 * text, the panel's settings and the tick label allowance. Writing always uses the layout of
 * PanelJson, which stores each setting under its SettingTable name. Reading also accepts version 1
 * files, whose fields are read through member-pointer tables. Both readers start from
 * PanelOfOlderFile's defaults and finish with CheckPanel, so a loaded panel holds only values that
 * --set would accept. JSON, settings and input errors are all turned into TSessionError, so
 * callers handle a single error type.
 */
#include "core/files/session.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/chart/settings.h"
#include "core/data/file_kinds.h"
#include "core/data/input_reader.h"
#include "core/data/text_util.h"
#include "core/files/json.h"
#include "core/panel/setting_table.h"
#include "core/panel/settings_by_name.h"

namespace pellmark {

namespace {

constexpr const char* FormatName = "pellmark-session";
constexpr const char* TooLargeMessage = "the file is larger than a session can be (1 GiB)";

uint32_t ColorOf(const TJson& j, const std::string& what) {
  const std::string& s = j.AsString(what);
  uint32_t c = 0;
  // The length test demands the full "#" plus eight hex digits, so the alpha channel is always
  // spelled out, whatever shorter forms ParseHexColor might take.
  if (s.size() != 9 || !ParseHexColor(s, c))
    throw TSessionError("\"" + what + "\" is not a colour #AARRGGBB");
  return c;
}

int IntIn(const TJson& j, const std::string& what, int64_t lo, int64_t hi) {
  // Both bounds are inclusive, and the narrowing cast below is sound because a checked value lies
  // within lo..hi.
  const int64_t v = j.AsInt(what);
  if (v < lo || v > hi)
    throw TSessionError("\"" + what + "\" is out of range " + std::to_string(lo) + " to " +
                        std::to_string(hi));
  return static_cast<int>(v);
}

// Version 1: the panel's members under names of their own, the bars by their widgets' names
// and the rows in an array. Frozen: version 1 files are read, never written.
struct TTextField {
  const char* Name;
  // A pointer to member lets one loop assign every field of a table: p.*f.Member names the field
  // on p.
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

// Every value passes the checks of --set: a file holds nothing a user could not set.
void CheckSessionPanel(TPanel& p, TFormatSettings fs) {
  try {
    // CheckPanel may adjust p as well as check it, which is why p is taken by reference.
    CheckPanel(p, fs);
  } catch (const TSettingsError& e) {
    // Rewrapped so that every failure while reading leaves as a TSessionError that carries the
    // same message.
    throw TSessionError(e.what());
  }
}

// An item index as written; CheckPanel decides whether the list has it.
int ItemOf(const TJson& j, const std::string& what) {
  // Out-of-range numbers are clamped rather than wrapped, so 5000000000 becomes INT_MAX, which
  // CheckPanel can then refuse instead of meeting some unrelated index.
  return static_cast<int>(std::clamp<int64_t>(j.AsInt(what), INT_MIN, INT_MAX));
}

TPanel PanelOfVersion1(const TJson& o, TFormatSettings fs) {
  if (o.Kind != TJson::TKind::Object) throw TSessionError("\"panel\" is not an object");
  TPanel p = PanelOfOlderFile();
  for (const auto& f : TextFields) p.*f.Member = o.Get(f.Name).AsString(f.Name);
  p.ErrorBarItem = ItemOf(o.Get("ErrorBarItem"), "ErrorBarItem");
  const TJson& bars = o.Get("Bars");
  // Bars are looked up under their widgets' names in their own sub-object, one per TBar from 0 to
  // BarCount - 1, and each must lie within that bar's Min..Max.
  for (int b = 0; b < BarCount; ++b) {
    const TTrackBarInfo& info = BarInfo(static_cast<TBar>(b));
    const double v = bars.Get(info.Name).AsDouble(info.Name);
    if (v < info.Min || v > info.Max)
      throw TSessionError(info.Name + "=" + FormatGeneral15(v) + " is out of range " +
                          FormatGeneral15(info.Min) + " to " + FormatGeneral15(info.Max));
    p.Bars[static_cast<size_t>(b)] = static_cast<float>(v);
  }
  for (const auto& f : ColorFields) p.*f.Member = ColorOf(o.Get(f.Name), f.Name);
  for (const auto& f : BoolFields) p.*f.Member = o.Get(f.Name).AsBool(f.Name);
  const TJson& rows = o.Get("Rows");
  // The count must match exactly, so a file with fewer or more rows than the panel has is refused
  // rather than partly applied.
  if (rows.Kind != TJson::TKind::Array || rows.Items.size() != p.Rows.size())
    throw TSessionError("\"Rows\" must hold " + std::to_string(p.Rows.size()) + " rows");
  for (size_t i = 0; i < p.Rows.size(); ++i) {
    const TJson& r = rows.Items[i];
    p.Rows[i].SymbolItem = ItemOf(r.Get("SymbolItem"), "SymbolItem");
    p.Rows[i].Color = ColorOf(r.Get("Color"), "Color");
    p.Rows[i].Hidden = r.Get("Hidden").AsBool("Hidden");
  }
  // In version 1 the allowance sits inside the panel object; from version 2 on it is a top-level
  // member, which ReadSession reads itself.
  p.LabelAllowance = IntIn(o.Get("LabelAllowance"), "LabelAllowance", -100000, 100000);
  CheckSessionPanel(p, fs);
  return p;
}

// Version 2: every control under its one name (SettingTable), in the table's order.
TJson PanelJson(const TPanel& p) {
  TJson o = TJson::Object();
  for (const TSettingRow& row : SettingTable()) {
    // The variant alternative read here follows row.Kind, and PanelOfVersion2 reads it back with
    // the same Kind switch, so the two functions must change together.
    const TControlValue v = GetValue(row, p);
    switch (row.Kind) {
      case TControlKind::SizeEdit:
      case TControlKind::NumberEdit:
      case TControlKind::TextList:
      case TControlKind::TextEdit:
        o.Add(row.Name, TJson::String(std::get<std::string>(v)));
        break;
      case TControlKind::Bar:
        o.Add(row.Name, TJson::Single(std::get<float>(v)));
        break;
      case TControlKind::Check:
        o.Add(row.Name, TJson::Boolean(std::get<bool>(v)));
        break;
      case TControlKind::Colour:
        o.Add(row.Name, TJson::String(HexColorText(std::get<uint32_t>(v))));
        break;
      case TControlKind::ItemList:
        o.Add(row.Name, TJson::Number(int64_t{std::get<int>(v)}));
        break;
    }
  }
  return o;
}

// A control the file does not name keeps its default: a file written before the control
// existed draws what it drew then. A name this version does not know is refused, since the
// figure would silently differ from the one saved.
TPanel PanelOfVersion2(const TJson& o, TFormatSettings fs) {
  if (o.Kind != TJson::TKind::Object) throw TSessionError("\"panel\" is not an object");
  TPanel p = PanelOfOlderFile();
  for (const auto& [name, value] : o.Members) {
    const TSettingRow* row = FindSetting(name);
    // FindSetting may find a row under a name other than its own; only the exact table name is
    // taken, so a file holds only the names PanelJson writes.
    if (!row || row->Name != name)
      throw TSessionError("unknown setting \"" + name +
                          "\" in the panel (written by a newer Pellmark?)");
    switch (row->Kind) {
      case TControlKind::SizeEdit:
      case TControlKind::NumberEdit:
      case TControlKind::TextList:
      case TControlKind::TextEdit:
        PutValue(*row, p, value.AsString(name));
        break;
      case TControlKind::Bar: {
        const TTrackBarInfo& info = BarInfo(row->Bar);
        const double v = value.AsDouble(name);
        if (v < info.Min || v > info.Max)
          throw TSessionError(name + "=" + FormatGeneral15(v) + " is out of range " +
                              FormatGeneral15(info.Min) + " to " + FormatGeneral15(info.Max));
        // Values are applied in the order the file lists them, and cross-field rules are checked
        // only once, by CheckSessionPanel after the loop.
        PutValue(*row, p, static_cast<float>(v));
        break;
      }
      case TControlKind::Check:
        PutValue(*row, p, value.AsBool(name));
        break;
      case TControlKind::Colour:
        PutValue(*row, p, ColorOf(value, name));
        break;
      case TControlKind::ItemList:
        PutValue(*row, p, ItemOf(value, name));
        break;
    }
  }
  CheckSessionPanel(p, fs);
  return p;
}

}  // namespace

std::string WriteSession(const TSession& s) {
  // Refused before any JSON is built, so invalid text never reaches the file.
  if (!IsValidUtf8(s.Input)) throw TSessionError("the input is not UTF-8 text");
  TJson o = TJson::Object();
  o.Add("format", TJson::String(FormatName));
  o.Add("version", TJson::Number(int64_t{SessionVersion}));
  o.Add("decimalSeparator", TJson::String(std::string(1, s.Format.DecimalSeparator)));
  o.Add("input", TJson::String(s.Input));
  o.Add("panel", PanelJson(s.Panel));
  // Not a control: the room the width was last given for the tick labels.
  o.Add("labelAllowance", TJson::Number(int64_t{s.Panel.LabelAllowance}));
  try {
    return WriteJson(o);
  } catch (const TJsonError& e) {
    throw TSessionError(e.what());
  }
}

TSession ReadSession(std::string_view text) {
  // The size is checked before decoding, which might otherwise work on a very large input.
  if (text.size() > MaxSessionBytes) throw TSessionError(TooLargeMessage);
  // Earlier versions wrote the bytes of a file in Windows-1252 unchanged into the input; read
  // such a session as the data file would be read now.
  std::string decoded;
  if (!IsValidUtf8(text)) {
    // decoded is declared outside the if because text then views its buffer; it must live until
    // parsing is done.
    decoded = DecodeText(std::string(text)).Text;
    text = decoded;
  }
  try {
    const TJson o = ParseJson(text);
    const TJson* format = o.Find("format");
    if (!format || format->Kind != TJson::TKind::String || format->Text != FormatName)
      throw TSessionError("not a Pellmark session");
    const int64_t version = o.Get("version").AsInt("version");
    // A newer version is refused with its own message, and anything below 1 is refused as unknown,
    // so only 1 up to SessionVersion is read.
    if (version > SessionVersion)
      throw TSessionError("written by a newer Pellmark (session version " +
                          std::to_string(version) + "; this one reads up to " +
                          std::to_string(SessionVersion) + ")");
    if (version < 1) throw TSessionError("unknown session version " + std::to_string(version));
    TSession s;
    const std::string& sep = o.Get("decimalSeparator").AsString("decimalSeparator");
    if (sep != "." && sep != ",") throw TSessionError("\"decimalSeparator\" is not . or ,");
    // sep[0] is safe here because sep has just been shown to be "." or ",".
    s.Format.DecimalSeparator = sep[0];
    s.Input = o.Get("input").AsString("input");
    if (version == 1) {
      // The separator is parsed first because both panel readers check values against s.Format.
      s.Panel = PanelOfVersion1(o.Get("panel"), s.Format);
    } else {
      s.Panel = PanelOfVersion2(o.Get("panel"), s.Format);
      s.Panel.LabelAllowance = IntIn(o.Get("labelAllowance"), "labelAllowance", -100000, 100000);
    }
    return s;
  } catch (const TJsonError& e) {
    throw TSessionError(std::string("broken session: ") + e.what());
  }
}

bool IsSessionFileName(std::string_view fileName) {
  return FileKindOf(fileName) == TFileKind::Session;
}

TSession ReadSessionFile(const std::string& name) {
  try {
    // ReadInput is given the same byte limit, so an oversized file is stopped while it is read and
    // reported with the same message ReadSession would give.
    return ReadSession(ReadInput(name, MaxSessionBytes));
  } catch (const TInputTooLarge&) {
    throw TSessionError("cannot open " + name + ": " + TooLargeMessage);
  } catch (const TSessionError& e) {
    throw TSessionError("cannot open " + name + ": " + e.what());
  }
}

}  // namespace pellmark

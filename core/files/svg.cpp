#include "core/files/svg.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "core/chart/layout.h"
#include "core/data/format.h"
#include "core/data/text_util.h"
#include "core/files/atomic_file.h"

namespace pellmark {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

// Every number of the document is rounded to single precision first, computed ones too, so
// that the text does not depend on how an expression was evaluated.
float Single(double v) { return static_cast<float>(v); }

// As SvgNumber writes it, appended in place: no string made for each of the many numbers.
void AppendNumber(std::string& s, double v) { AppendFixed3(s, Single(v)); }

const char* LineClass(int32_t index) {
  switch (index) {
    case AxisStyle:
      return "axis-line";
    case TickStyle:
      return "tick-line";
    case GridStyle:
      return "grid-line";
    case CaptionStyle:
      return "caption-line";
    default:
      return nullptr;
  }
}

const char* TextClass(int32_t index) {
  switch (index) {
    case AxisStyle:
      return "axis-label";
    case TickStyle:
      return "tick-label";
    case GridStyle:
      return "grid-label";
    case NameStyle:
      return "name-label";
    case CaptionStyle:
      return "caption-label";
    case LegendStyle:
      return "legend-label";
    default:
      return nullptr;
  }
}

// class="..." of a line: the fixed frame styles, or prefix + the subgroup number.
void AppendClass(std::string& s, const char* fixed, const char* prefix, int32_t index) {
  s += "class=\"";
  if (fixed) {
    s += fixed;
  } else {
    s += prefix;
    AppendInt(s, static_cast<long long>(index) + 1);
  }
  s += '"';
}

// The stroke rule's fill part: " fill: none;}" or " fill: <colour>;}".
void AppendFill(std::string& s, uint32_t fill) {
  if (fill == 0) {
    s += " fill: none;}";
  } else {
    s += " fill: ";
    s += SvgColor(fill);
    s += ";}";
  }
}

void AppendStrokeRule(std::string& s, const char* name, int number, uint32_t color, float width) {
  s += "    .";
  s += name;
  AppendInt(s, number);
  s += " {stroke: ";
  s += SvgColor(color);
  s += "; stroke-width: ";
  AppendFixed3(s, width);
  s += ';';
}

void AppendLineRule(std::string& s, const char* name, uint32_t color, float width) {
  s += "    .";
  s += name;
  s += " {stroke: ";
  s += SvgColor(color);
  s += "; stroke-width: ";
  AppendFixed3(s, width);
  s += "; stroke-linecap: square;}";
}

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

// The code point of a well-formed UTF-8 sequence of n bytes.
uint32_t CodePoint(std::string_view t, size_t n) {
  const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(t[i])); };
  if (n == 1) return b(0);
  uint32_t cp = b(0) & (0x7Fu >> n);
  for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (b(i) & 0x3F);
  return cp;
}

// Text as XML character data: markup characters as references; what XML 1.0 cannot hold
// (control characters, U+FFFE, U+FFFF) and bytes that are not UTF-8 as U+FFFD.
std::string XmlText(std::string_view t) {
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size();) {
    const size_t n = Utf8SequenceLength(t.substr(i, 4));
    const uint32_t cp = n == 0 ? 0xFFFD : CodePoint(t.substr(i), n);
    if (cp == '&')
      out += "&amp;";
    else if (cp == '<')
      out += "&lt;";
    else if (cp == '>')
      out += "&gt;";
    else if (n == 0 || (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || cp == 0xFFFE ||
             cp == 0xFFFF)
      out += Replacement;
    else
      out.append(t.substr(i, n));
    i += n == 0 ? 1 : n;
  }
  return out;
}

// A font family in the style sheet: a name of letters and blanks as it is (every font of the
// panel), anything else as a CSS string whose every special character is an escape, so that it
// can neither end the rule nor the style element, in XML or in HTML.
std::string CssFontFamily(std::string_view name) {
  bool plain = !name.empty() && name.front() != ' ' && name.back() != ' ';
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ')) plain = false;
  if (plain) return std::string(name);
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (size_t i = 0; i < name.size();) {
    const size_t n = Utf8SequenceLength(name.substr(i, 4));
    const uint32_t cp = n == 0 ? 0xFFFD : CodePoint(name.substr(i), n);
    const bool safe = n == 0       ? false
                      : cp >= 0xA0 ? cp != 0xFFFE && cp != 0xFFFF
                                   : cp >= 0x20 && cp < 0x7F && cp != '"' && cp != '\\' &&
                                         cp != '<' && cp != '>' && cp != '&';
    if (safe) {
      out.append(name.substr(i, n));
    } else {
      out += '\\';
      std::string digits;
      for (uint32_t v = cp == 0 ? 0xFFFD : cp; v != 0; v >>= 4)
        digits.insert(digits.begin(), hex[v & 15]);
      out += digits;
      out += ' ';
    }
    i += n == 0 ? 1 : n;
  }
  out += '"';
  return out;
}

// The palette entry (from 0) a repeat's colour comes from: repeats 9 and on share classes.
int RepeatSlot(int32_t repeat) { return repeat < 0 ? 0 : repeat % RepeatColorCount; }

// The class of a symbol element: the style's, or one per style and repeat colour for points
// coloured by repeat and for repeat means.
void AppendSymbolClass(std::string& s, const TDrawElement& e) {
  if (e.Kind == TDrawElementKind::dkRepeatMean) {
    s += "repeat-mean-";
    AppendInt(s, static_cast<long long>(e.Index) + 1);
    s += '-';
    AppendInt(s, RepeatSlot(e.Repeat) + 1);
    return;
  }
  s += "symbol-";
  AppendInt(s, static_cast<long long>(e.Index) + 1);
  if (e.Repeat >= 0) {
    s += "-repeat-";
    AppendInt(s, RepeatSlot(e.Repeat) + 1);
  }
}

// The rules of the classes above that the elements use, in a fixed order; nothing for a chart
// without them.
void WriteRepeatRules(std::ostream& out, const TDrawElements& elements,
                      const TPlotSettings& settings) {
  // One element of each class, points before means, by style and palette entry.
  std::map<std::tuple<bool, int32_t, int>, TDrawElement> used;
  for (const TDrawElement& e : elements.Items) {
    const bool mean = e.Kind == TDrawElementKind::dkRepeatMean;
    if (!mean && !(e.Kind == TDrawElementKind::dkSymbol && e.Repeat >= 0)) continue;
    if (e.Index < 0 || static_cast<size_t>(e.Index) >= settings.SubgroupStyles.size()) continue;
    used.try_emplace({mean, e.Index, RepeatSlot(e.Repeat)}, e);
  }
  for (const auto& [key, e] : used) {
    TSymbolLook look;
    if (!SymbolLookOf(e, settings, look)) continue;
    std::string s = "    .";
    AppendSymbolClass(s, e);
    s += " {stroke: ";
    s += look.Stroke == 0 ? std::string("none") : SvgColor(look.Stroke);
    s += "; stroke-width: ";
    s += SvgNumber(static_cast<float>(look.StrokeWidth));
    s += ';';
    AppendFill(s, look.Fill);
    WriteUtf8Line(out, s);
  }
}

// The text classes besides the tick labels, in the order their rules are written, with the
// anchor each usually takes.
struct TTextRole {
  int32_t Index;
  TTextAlign Align;
};
constexpr TTextRole TextRoles[] = {{TickStyle, TTextAlign::End},
                                   {AxisStyle, TTextAlign::Middle},
                                   {NameStyle, TTextAlign::Middle},
                                   {CaptionStyle, TTextAlign::Middle},
                                   {LegendStyle, TTextAlign::Start}};
constexpr TTextAlign Aligns[] = {TTextAlign::Start, TTextAlign::Middle, TTextAlign::End};

const char* AnchorOf(TTextAlign align) {
  switch (align) {
    case TTextAlign::Start:
      return "start";
    case TTextAlign::Middle:
      return "middle";
    default:
      return "end";
  }
}

// The class of a text element: its style's, and for a text aligned otherwise than its role's
// texts usually are, the anchor after a hyphen ("name-label-end"). The anchor lives in the
// style rule, not in an attribute: some renderers (QtSvg) drop a class's font for a text that
// carries a text-anchor attribute.
std::string TextClassOf(const TDrawElement& e) {
  const char* fixed = TextClass(e.Index);
  if (!fixed) return "label-" + std::to_string(static_cast<long long>(e.Index) + 1);
  std::string name = fixed;
  if (e.Align == TTextAlign::ByStyle) return name;
  for (const TTextRole& role : TextRoles)
    if (role.Index == e.Index && role.Align != e.Align)
      name += std::string("-") + AnchorOf(e.Align);
  return name;
}

// The rules of the texts and lines that explain the figure, each only where the drawing has
// such an element, so that a chart without them keeps its bytes.
void WriteTextRules(std::ostream& out, const TDrawElements& elements,
                    const TPlotSettings& settings) {
  bool used[std::size(TextRoles)][std::size(Aligns)] = {};
  bool captionLine = false;
  for (const TDrawElement& e : elements.Items) {
    if (e.Kind == TDrawElementKind::dkText && e.Align != TTextAlign::ByStyle) {
      for (size_t r = 0; r < std::size(TextRoles); ++r)
        for (size_t a = 0; a < std::size(Aligns); ++a)
          if (e.Index == TextRoles[r].Index && e.Align == Aligns[a]) used[r][a] = true;
    } else if (e.Kind == TDrawElementKind::dkLine && e.Index == CaptionStyle) {
      captionLine = true;
    }
  }
  std::string s;
  for (size_t r = 0; r < std::size(TextRoles); ++r) {
    for (size_t a = 0; a < std::size(Aligns); ++a) {
      if (!used[r][a] || !LabelsEnabled(settings)) continue;
      TDrawElement sample;
      sample.Index = TextRoles[r].Index;
      sample.Align = Aligns[a];
      s = "    ." + TextClassOf(sample) + " {font-family: " + CssFontFamily(settings.FontName) +
          "; fill: " + SvgColor(settings.TickColor) + "; font-size: ";
      AppendNumber(s, static_cast<double>(settings.FontSize) * LabelFontFactor);
      s += "px; text-anchor: ";
      s += AnchorOf(Aligns[a]);
      s += "; }";
      WriteUtf8Line(out, s);
    }
  }
  if (captionLine) {
    // Flat ends, as the raster painter draws them, so that the line spans its group exactly.
    s = "    .caption-line {stroke: " + SvgColor(settings.TickColor) + "; stroke-width: ";
    AppendNumber(s, CaptionLineWidth(settings));
    s += "; stroke-linecap: butt;}";
    WriteUtf8Line(out, s);
  }
}

void WriteStyle(std::ostream& out, int32_t slotCount, const TPlotSettings& settings,
                const TDrawElements& elements) {
  std::string s;
  WriteUtf8Line(out, "  <style>");
  AppendLineRule(s, "axis-line", settings.AxisColor, settings.AxisLineWidth);
  WriteUtf8Line(out, s);
  s.clear();
  AppendLineRule(s, "tick-line", settings.TickColor, settings.TickLineWidth);
  WriteUtf8Line(out, s);
  if (LabelsEnabled(settings)) {
    s = "    .tick-label {font-family: " + CssFontFamily(settings.FontName) +
        "; fill: " + SvgColor(settings.TickColor) + "; font-size: ";
    AppendNumber(s, static_cast<double>(settings.FontSize) * LabelFontFactor);
    s += "px; text-anchor: end; }";
    WriteUtf8Line(out, s);
  }
  if (settings.DrawGrid || settings.ShowMidlines) {
    s.clear();
    AppendLineRule(s, "grid-line", settings.GridColor, settings.GridLineWidth);
    WriteUtf8Line(out, s);
  }
  const bool boxes = settings.ShowColumn || IsBoxPlot(settings.ErrorBarType);
  const bool errorBars = settings.ErrorBarType != TErrorBarType::ebNone;
  const size_t count =
      std::min(settings.SubgroupStyles.size(), static_cast<size_t>(std::max(slotCount, 0)));
  for (size_t i = 0; i < count; ++i) {
    const TSubgroupDataSetsStyle& style = settings.SubgroupStyles[i];
    if (style.Hidden) continue;
    // Class numbers follow the style's own position, so hiding one does not renumber others.
    const int n = static_cast<int>(i) + 1;
    // Written in two pieces but one line.
    s.clear();
    AppendStrokeRule(s, "symbol-", n, style.Color, settings.SymbolLineWidth);
    WriteUtf8(out, s);
    s.clear();
    AppendFill(s, style.FillColor);
    WriteUtf8Line(out, s);
    if (boxes) {
      s.clear();
      AppendStrokeRule(s, "box-", n, style.BoxColor, settings.ColumnLineWidth);
      AppendFill(s, settings.UseColumnFill ? settings.ColumnFillColor : style.BoxFillColor);
      WriteUtf8Line(out, s);
    }
    if (errorBars) {
      s.clear();
      AppendStrokeRule(s, "error-bar-", n, style.ErrorBarColor, settings.ErrorBarLineWidth);
      s += '}';
      WriteUtf8Line(out, s);
    }
  }
  WriteTextRules(out, elements, settings);
  WriteRepeatRules(out, elements, settings);
  WriteUtf8Line(out, "  </style>");
}

void AppendLine(std::string& s, const TDrawElement& e, const char* subgroupPrefix) {
  s += "<line x1=\"";
  AppendFixed3(s, e.X1);
  s += "\" y1=\"";
  AppendFixed3(s, e.Y1);
  s += "\" x2=\"";
  AppendFixed3(s, e.X2);
  s += "\" y2=\"";
  AppendFixed3(s, e.Y2);
  s += "\" ";
  AppendClass(s, LineClass(e.Index), subgroupPrefix, e.Index);
  s += " />";
}

void AppendRect(std::string& s, double x, double y, double w, double h) {
  s += "<rect x=\"";
  AppendNumber(s, x);
  s += "\" y=\"";
  AppendNumber(s, y);
  s += "\" width=\"";
  AppendNumber(s, w);
  s += "\" height=\"";
  AppendNumber(s, h);
  s += "\" ";
}

// The rectangle of a box element, its corners in either order.
void AppendBox(std::string& s, const TDrawElement& e) {
  const double x1 = e.X1, x2 = e.X2, y1 = e.Y1, y2 = e.Y2;
  AppendRect(s, x2 > x1 ? x1 : x2, y2 > y1 ? y1 : y2, x2 > x1 ? x2 - x1 : x1 - x2,
             y2 > y1 ? y2 - y1 : y1 - y2);
}

// False when the element writes nothing: unknown kinds and shapes, and symbols whose style
// index has no style (the layout never makes one; writing it would read past the styles).
bool AppendSymbol(std::string& s, const TDrawElement& e, const TPlotSettings& settings) {
  TSymbolLook look;
  if (!SymbolLookOf(e, settings, look)) return false;
  const float r = Single(look.Radius);
  switch (look.Shape) {
    case TSymbolShape::ssCircle:
      s += "<circle cx=\"";
      AppendFixed3(s, e.X1);
      s += "\" cy=\"";
      AppendFixed3(s, e.Y1);
      s += "\" r=\"";
      AppendFixed3(s, r);
      s += "\" ";
      break;
    case TSymbolShape::ssSquare: {
      const float h = Single(SquareHalfSide(r));
      const float side = Single(2.0 * h);
      AppendRect(s, static_cast<double>(e.X1) - h, static_cast<double>(e.Y1) - h, side, side);
      break;
    }
    case TSymbolShape::ssDiamond:
    case TSymbolShape::ssTriangle:
      s += "<polygon points=\"";
      s += SvgPolygonPoints(look.Shape == TSymbolShape::ssDiamond ? 4 : 3, e.X1, e.Y1, r);
      s += "\" ";
      break;
    default:
      return false;
  }
  s += "class=\"";
  AppendSymbolClass(s, e);
  s += "\" />";
  return true;
}

}  // namespace

std::string SvgNumber(float value) {
  std::string text;
  AppendFixed3(text, value);
  return text;
}

std::string SvgColor(uint32_t color) {
  const unsigned a = color >> 24, r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF,
                 b = color & 0xFF;
  if (a == 255) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex = "#";
    for (unsigned c : {r, g, b}) {
      hex += kHex[c >> 4];
      hex += kHex[c & 15];
    }
    return hex;
  }
  // Opacity in hundredths, rounded half away from zero in integers (a * 100 / 255 is never an
  // exact half, but integers keep it independent of floating-point formatting).
  const unsigned hundredths = (a * 200 + 255) / 510;
  std::string opacity;
  if (hundredths == 100) {
    opacity = "1";
  } else if (hundredths == 0) {
    opacity = "0";
  } else {
    opacity = "0.";
    opacity += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) opacity += static_cast<char>('0' + hundredths % 10);
  }
  return "rgba(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
         opacity + ")";
}

std::string SvgPolygonPoints(int vertexCount, float x, float y, float radius) {
  std::string s;
  for (const TPointF& p : GetSymbolPolygon(vertexCount, x, y, radius)) {
    if (!s.empty()) s += ' ';
    AppendFixed3(s, p.X);
    s += ',';
    AppendFixed3(s, p.Y);
  }
  return s;
}

void WriteUtf8(std::ostream& out, std::string_view text) {
  if (text.substr(0, Bom.size()) == Bom) text.remove_prefix(Bom.size());
  if (!text.empty()) out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void WriteUtf8Line(std::ostream& out, std::string_view text) {
  WriteUtf8(out, text);
  out.write("\r\n", 2);
}

void WriteSvgDocument(const TGroupDataSets& data, const TPlotSettings& settings, std::ostream& out,
                      const TLayoutContext& ctx) {
  TDrawElements elements;
  DataToDrawElements(data, settings, elements, ctx);
  WriteSvgElements(elements, data.SlotCount, settings, out);
}

void WriteSvgElements(const TDrawElements& elements, int32_t slotCount,
                      const TPlotSettings& settings, std::ostream& out) {
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  AppendInt(s, ImageWidth(elements, settings));
  s += "\" height=\"";
  AppendInt(s, ImageHeight(elements, settings));
  s += "\">";
  WriteUtf8Line(out, s);
  if (settings.BackgroundColor != 0)
    WriteUtf8Line(out, "  <rect width=\"100%\" height=\"100%\" fill=\"" +
                           SvgColor(settings.BackgroundColor) + "\"/>");
  WriteStyle(out, slotCount, settings, elements);
  WriteUtf8Line(out, "");

  int depth = 1;
  for (const TDrawElement& e : elements.Items) {
    if ((e.Kind == TDrawElementKind::dkGroupEnd || e.Kind == TDrawElementKind::dkClipEnd) &&
        depth > 0)
      --depth;
    s.assign(static_cast<size_t>(depth) * 2, ' ');
    bool written = true;
    switch (e.Kind) {
      case TDrawElementKind::dkGroupBegin:
        s += "<g>";
        ++depth;
        break;
      case TDrawElementKind::dkGroupEnd:
        s += "</g>";
        break;
      case TDrawElementKind::dkLine:
        AppendLine(s, e, "symbol-");
        break;
      case TDrawElementKind::dkErrorBar:
        AppendLine(s, e, "error-bar-");
        break;
      case TDrawElementKind::dkSymbol:
      case TDrawElementKind::dkRepeatMean:
        written = AppendSymbol(s, e, settings);
        break;
      case TDrawElementKind::dkBox:
      case TDrawElementKind::dkBoxFill:
      case TDrawElementKind::dkBoxOutline: {
        // SVG forbids a negative width or height: the corners are taken in either order.
        AppendBox(s, e);
        s += "class=\"box-";
        AppendInt(s, static_cast<long long>(e.Index) + 1);
        // A style attribute outweighs the class rule.
        if (e.Kind == TDrawElementKind::dkBoxFill) s += "\" style=\"stroke: none";
        if (e.Kind == TDrawElementKind::dkBoxOutline) s += "\" style=\"fill: none";
        s += "\" />";
        break;
      }
      case TDrawElementKind::dkClipBegin:
        // Defined where it is used, inside defs, so that a reader without clip paths (SVG
        // Tiny) shows the marks unclipped rather than the rectangle.
        s += "<defs><clipPath id=\"plot-area\">";
        WriteUtf8Line(out, s);
        s.assign(static_cast<size_t>(depth + 1) * 2, ' ');
        AppendBox(s, e);
        s += "/>";
        WriteUtf8Line(out, s);
        s.assign(static_cast<size_t>(depth) * 2, ' ');
        s += "</clipPath></defs>";
        WriteUtf8Line(out, s);
        s.assign(static_cast<size_t>(depth) * 2, ' ');
        s += "<g clip-path=\"url(#plot-area)\">";
        ++depth;
        break;
      case TDrawElementKind::dkClipEnd:
        s += "</g>";
        break;
      case TDrawElementKind::dkText:
        s += "<text x=\"";
        AppendFixed3(s, e.X1);
        s += "\" y=\"";
        // Moves the anchor from the label's middle to its baseline.
        AppendNumber(s, static_cast<double>(e.Y1) + static_cast<double>(settings.FontSize) * 0.625);
        s += "\" ";
        if (e.Angle != 0) {
          // Turned about the anchor, like the raster painter's.
          s += "transform=\"rotate(";
          AppendFixed3(s, e.Angle);
          s += ' ';
          AppendFixed3(s, e.X1);
          s += ' ';
          AppendFixed3(s, e.Y1);
          s += ")\" ";
        }
        s += "class=\"" + TextClassOf(e) + "\">";
        s += XmlText(e.Text);
        if (!e.Exponent.empty()) {
          // A real superscript: smaller, its baseline raised; the anchor takes the whole label.
          const double size = static_cast<double>(settings.FontSize) * LabelFontFactor;
          s += "<tspan dy=\"";
          AppendNumber(s, -size * ExponentRise);
          s += "\" style=\"font-size: ";
          AppendNumber(s, size * ExponentSizeFactor);
          s += "px\">";
          s += XmlText(e.Exponent);
          s += "</tspan>";
        }
        s += "</text>";
        break;
      default:
        written = false;
        break;
    }
    if (written) WriteUtf8Line(out, s);
  }
  WriteUtf8(out, "</svg>");
}

void SaveSvgFile(const TGroupDataSets& data, const TPlotSettings& settings,
                 const std::string& fileName, const TLayoutContext& ctx) {
  WriteFileAtomically(fileName,
                      [&](std::ostream& out) { WriteSvgDocument(data, settings, out, ctx); });
}

}  // namespace pellmark

#include "core/chart/labels.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/chart/axis.h"
#include "core/chart/log_axis.h"

namespace pellmark {

int32_t LowestDigitExponent(double x) {
  if (!(std::fabs(x) >= 1e-7) || !std::isfinite(x)) return 0;
  int32_t e = static_cast<int32_t>(std::trunc(std::log10(std::fabs(x))));
  for (int i = 0; i < 15; ++i) {
    const double factor = std::pow(10.0, e);
    const double r = std::round(x / factor) * factor;
    const double diff = std::fabs(x - r);
    if (diff - std::floor(diff) > 1e-7)
      --e;
    else
      break;
  }
  return e;
}

int32_t LabelDecimals(const TPlotSettings& s) {
  return std::min(
      {LowestDigitExponent(s.LowY), LowestDigitExponent(s.HighY), LowestDigitExponent(s.YStep)});
}

std::string TickLabelText(double v, int32_t d, TFormatSettings fs) {
  if (d >= 0) {
    // Adding 0 turns a truncated -0 into 0.
    const double t = std::trunc(v) + 0.0;
    if (std::fabs(t) < 9.2e18) return FormatInt(static_cast<int64_t>(t));
    return FormatFixed(t, 0, 0, fs);
  }
  const int decimals = -d;
  // A tick that should be 0 but came out of the additions as -1e-17 would read "-0.00".
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;
  return FormatFixed(v, decimals, 0, fs);
}

namespace {

// v in scientific notation with the given number of decimals in the mantissa (locale-free,
// like every number here), trailing zeros dropped, written as FormatGeneral15 writes it: 1.5E-6,
// -8E307. shown receives the value the text stands for.
std::string ScientificText(double v, int decimals, TFormatSettings fs, double& shown) {
  shown = 0;
  if (v == 0) return "0";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, decimals);
  const std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
  std::from_chars(s.data(), s.data() + s.size(), shown, std::chars_format::scientific);
  const size_t e = s.find('e');
  std::string mantissa(s.substr(0, e));
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  std::replace(mantissa.begin(), mantissa.end(), '.', fs.DecimalSeparator);
  int exponent = 0;
  const char* p = s.data() + e + 1;
  if (*p == '+') ++p;  // from_chars takes a minus sign only
  std::from_chars(p, s.data() + s.size(), exponent);
  return mantissa + "E" + FormatInt(exponent);
}

}  // namespace

std::vector<std::string> TickLabelTexts(const std::vector<double>& ticks, int32_t d,
                                        TFormatSettings fs) {
  std::vector<std::string> texts;
  texts.reserve(ticks.size());
  bool plain = true;
  for (double t : ticks) {
    texts.push_back(TickLabelText(t, d, fs));
    if (texts.back().size() > MaxPlainLabelLength ||
        (texts.size() > 1 && texts.back() == texts[texts.size() - 2]))
      plain = false;
  }
  if (plain) return texts;

  // A tick that repeated addition left a hair away from 0 is 0.
  double spacing = 0;
  for (size_t i = 1; i < ticks.size(); ++i) {
    const double gap = std::fabs(ticks[i] / 2 - ticks[i - 1] / 2) * 2;
    if (gap > 0 && (spacing == 0 || gap < spacing)) spacing = gap;
  }
  // Enough digits that the labels differ and each reads within a hundredth of a step of its tick.
  for (int decimals = 0; decimals <= 16; ++decimals) {
    bool enough = true;
    for (size_t i = 0; i < ticks.size(); ++i) {
      const double t = std::fabs(ticks[i]) < spacing * 1e-6 ? 0.0 : ticks[i];
      double shown = 0;
      texts[i] = ScientificText(t, decimals, fs, shown);
      if (!(std::fabs(shown / 2 - t / 2) <= spacing / 200)) enough = false;
      if (i > 0 && texts[i] == texts[i - 1]) enough = false;
    }
    if (enough) break;
  }
  return texts;
}

namespace {}  // namespace

double TickLabelWidth(const ITextMeasurer* measurer, const std::string& family, double pixelSize,
                      const TTickLabel& label) {
  if (measurer == nullptr) return 0;
  double w = measurer->TextWidth(family, pixelSize, label.Text);
  if (!label.Exponent.empty())
    w += measurer->TextWidth(family, pixelSize * ExponentSizeFactor, label.Exponent);
  return w;
}

std::vector<double> LabelledYTicks(const TPlotSettings& s) {
  if (s.YScale != TAxisScale::Linear) {
    const TEffectiveRange r = EffectiveLogRange(s.LowY, s.HighY, s.YStep, s.YScale);
    return LogTicks(r.Lo, r.Hi, r.Step, s.YScale).Major;
  }
  // The walk admits a tick that repeated addition left a hair above the top, as the drawing
  // does, so that every drawn label is measured.
  const double top = s.HighY + s.YStep * 1e-6;
  return TickValues(s.LowY, s.HighY, s.YStep, [top](double t) { return t <= top; });
}

std::vector<TTickLabel> YTickLabels(const TPlotSettings& s, const std::vector<double>& ticks,
                                    TFormatSettings fs) {
  if (s.YScale == TAxisScale::Linear)
    return LinearTickLabels(ticks, LabelDecimals(s), s.TickLabels, fs);
  std::vector<TTickLabel> labels;
  labels.reserve(ticks.size());
  for (double t : ticks) labels.push_back(LogTickLabel(t, s.YScale, fs));
  return labels;
}

int32_t LabelWidth(const TPlotSettings& s, int32_t d, const TLayoutContext& ctx) {
  if (!LabelsEnabled(s) || ctx.Measurer == nullptr) return 0;
  // Measured at the size the labels are drawn at (on screen and in every file), so the label
  // column holds the widest label whatever the display's scale.
  const double pixelSize = LabelFontFactor * s.FontSize;
  double widest = 0;
  if (s.YScale == TAxisScale::Linear && s.TickLabels == TTickLabelStyle::Plain) {
    for (const std::string& text : TickLabelTexts(LabelledYTicks(s), d, ctx.Format))
      widest = std::max(widest, ctx.Measurer->TextWidth(s.FontName, pixelSize, text));
  } else {
    for (const TTickLabel& label : YTickLabels(s, LabelledYTicks(s), ctx.Format))
      widest = std::max(widest, TickLabelWidth(ctx.Measurer, s.FontName, pixelSize, label));
  }
  if (!(widest > 0)) return 0;
  const double w = std::nearbyint(widest + s.LabelGap);  // halves to even
  if (!(w < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(w);
}

int32_t DefaultWidth(const TPlotSettings& s, const TGroupDataSets& data, const TLayoutContext& ctx,
                     int32_t& allowance) {
  const int32_t groups = static_cast<int32_t>(data.Groups.size());
  const int32_t visible = VisibleCount(s, data.SlotCount);
  allowance = 0;
  if (LabelsEnabled(s))
    allowance =
        5 * static_cast<int32_t>(std::nearbyint(LabelWidth(s, LabelDecimals(s), ctx) / 5.0));
  return groups * (visible * 80 + 60) + allowance + 60;
}

}  // namespace pellmark

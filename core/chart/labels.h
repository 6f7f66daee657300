#pragma once
// Tick label texts, the width of the label column and the default chart width.
#include <cstdint>
#include <string>
#include <vector>

#include "core/chart/notices.h"
#include "core/chart/settings.h"
#include "core/chart/tick_labels.h"
#include "core/data/datasets.h"
#include "core/data/format.h"

namespace pellmark {

class TPackCache;

// Advance width of one line of text (no wrapping) in a font family at a pixel size.
// The Qt layer implements it with real font metrics; tests fake it.
class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  virtual double TextWidth(const std::string& family, double pixelSize,
                           const std::string& text) const = 0;
  // Height of the digits' ink (from baseline to their top) in that font, which decides how
  // close two tick labels may come. Without font metrics: a typical 0.72 of the size.
  virtual double DigitHeight(const std::string& family, double pixelSize) const {
    (void)family;
    return 0.72 * pixelSize;
  }
  // The height of one line of text (ascent plus descent). Without font metrics: a typical
  // 1.2 of the size.
  virtual double LineHeight(const std::string& family, double pixelSize) const {
    (void)family;
    return 1.2 * pixelSize;
  }
};

// Everything the layout needs from outside: text widths, the screen scale, the number format.
struct TLayoutContext {
  const ITextMeasurer* Measurer = nullptr;  // null: labels measure 0 wide
  double ScreenScale = 1.0;  // for painting on screen; labels measure the same on any display
  TFormatSettings Format{};
  TPackCache* Packs = nullptr;  // packed symbols kept between drawings; null: pack afresh
  int PackThreads = 0;          // threads that pack subgroups; 0: one per core
  // Receives the notices of every drawing made with this context (what it left out or could
  // not show as set), most important first; null: nobody asks.
  TNotices* Notices = nullptr;
};

inline constexpr double LabelFontFactor = 2.0;

int32_t LowestDigitExponent(double x);
int32_t LabelDecimals(const TPlotSettings& s);
std::string TickLabelText(double v, int32_t d, TFormatSettings fs = FullStop);
// Labels longer than this switch the whole axis to scientific notation.
inline constexpr size_t MaxPlainLabelLength = 20;
// The labels of ascending ticks: TickLabelText, unless that would give a label longer than
// MaxPlainLabelLength or the same text for two adjacent ticks; then every label is written in
// scientific notation (like 1.6E308 or 2E-9) with just enough digits to tell them apart.
std::vector<std::string> TickLabelTexts(const std::vector<double>& ticks, int32_t d,
                                        TFormatSettings fs = FullStop);
// A raised exponent is set at this share of the label size, its baseline raised by ExponentRise
// of the label size.
inline constexpr double ExponentSizeFactor = 0.7;
inline constexpr double ExponentRise = 0.38;
// The width of a label with its exponent at pixelSize; 0 without a measurer.
double TickLabelWidth(const ITextMeasurer* measurer, const std::string& family, double pixelSize,
                      const TTickLabel& label);

// The labelled ticks of the Y axis as the label measurement walks them (the top end included).
std::vector<double> LabelledYTicks(const TPlotSettings& s);
// The labels of ascending Y ticks: a linear axis as TickLabels says (plain: TickLabelTexts), a
// log axis by LogTickLabel.
std::vector<TTickLabel> YTickLabels(const TPlotSettings& s, const std::vector<double>& ticks,
                                    TFormatSettings fs = FullStop);

int32_t LabelWidth(const TPlotSettings& s, int32_t d, const TLayoutContext& ctx);
int32_t DefaultWidth(const TPlotSettings& s, const TGroupDataSets& data, const TLayoutContext& ctx,
                     int32_t& allowance);

}  // namespace pellmark

#pragma once
// The texts that explain a figure (names under the columns, group captions, the legend, axis
// titles): what they say and how a text is fitted into the room it has. Where they stand is
// decided by the layout (core/chart/layout.cpp).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart/labels.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"

namespace pellmark {

// The sign that ends a shortened text.
inline constexpr std::string_view Ellipsis = "\u2026";
// Names and captions take at most this many lines.
inline constexpr int MaxTextLines = 3;

// Text as every output can draw and store it: bytes that are not UTF-8, control characters
// and the non-characters U+FFFE and U+FFFF become U+FFFD.
std::string DisplayText(std::string_view text);

// Widths of texts in the label font.
class TTextFit {
 public:
  TTextFit(const ITextMeasurer* measurer, std::string family, double pixelSize)
      : measurer_(measurer), family_(std::move(family)), pixelSize_(pixelSize) {}
  double Width(const std::string& text) const {
    return measurer_ && !text.empty() ? measurer_->TextWidth(family_, pixelSize_, text) : 0.0;
  }
  double LineHeight() const {
    return measurer_ ? measurer_->LineHeight(family_, pixelSize_) : 1.2 * pixelSize_;
  }

  // The text if it fits room, otherwise its longest start (whole code points, blanks at its
  // end dropped) followed by "…" that fits; "…" alone when nothing more does.
  std::string Shorten(const std::string& text, double room) const;

  struct TWrapped {
    std::vector<std::string> Lines;
    bool WordTooLong = false;  // a word alone was wider than room (its line is shortened)
  };
  // The text in lines of at most room, broken at blanks, at most maxLines of them; what does
  // not fit into the last line is cut off with "…". Every line fits room.
  TWrapped Wrap(const std::string& text, double room, int maxLines) const;

 private:
  const ITextMeasurer* measurer_;
  std::string family_;
  double pixelSize_;
};

// The captions of the groups, in order: the text cut at every "|", each part trimmed.
std::vector<std::string> SplitCaptions(std::string_view captions);

// One row of a legend: the symbol of a subgroup style and its text. The layout draws the
// symbol as the chart draws that style's points.
struct TLegendEntry {
  int32_t Style = 0;  // -1: a row of text alone
  std::string Text;
  int32_t Repeat = -1;  // the symbol in this repeat's colour (points coloured by repeat)
  bool operator==(const TLegendEntry&) const = default;
};

// A row per visible subgroup style in use whose subgroups all carry one name (the parser
// matches names without regard to ASCII case; the first subgroup's spelling is shown). A
// style shared by differently named subgroups (every group of one subgroup, or a seventh
// name) says nothing by its symbol and gets no row.
// With points coloured by repeat, rows "Repeat 1", "Repeat 2"... follow, as many as the most
// repeats of a drawn subgroup and at most one per colour, in the first drawn style's shape,
// and "Repeat 9 and more share colours" when there are more repeats than colours; the kinds'
// rows then show their shape in black (ShapeOnlyRepeat), since no point wears their colour.
std::vector<TLegendEntry> LegendEntries(const TGroupDataSets& data, const TPlotSettings& settings);

// The extent of a text of width w and line height h about its anchor, aligned to the anchor
// by align (its vertical middle on it) and turned by angle degrees clockwise.
struct TTextExtent {
  double Left = 0, Right = 0, Top = 0, Bottom = 0;
};
TTextExtent TurnedTextExtent(double w, double h, int align /* 0 start, 1 middle, 2 end */,
                             double angle);

}  // namespace pellmark

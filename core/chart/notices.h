#pragma once
// What a drawing leaves out or cannot show as set, found in the same pass that lays it out:
// points beyond the Y range, columns cut at the plot's edge, swarms wider than their column,
// tick labels thinned out. The window shows the most important in its status line and all of
// them in its tooltip; `pellmark render` prints each on standard error.
#include <cstdint>
#include <string>
#include <vector>

namespace pellmark {

enum class TNoticeKind : uint8_t {
  SettingNotDrawn,     // a range or tick step that cannot be drawn as set (DrawingNotice)
  PointsOutsideRange,  // values beyond the Y range, whose symbols are not drawn
  ColumnsCut,          // columns that start or end beyond the Y range, or lie wholly beyond it
  SwarmTooWide,        // a swarm spills over its column onto the neighbours
  TickLabelsThinned,   // only every k-th tick is labelled so that labels do not overlap
  NotOnLogScale,       // values or X positions of 0 or less, which a log scale cannot place
  ErrorBarsCut,        // error bars that reach 0 or less on a log scale, cut at its bottom
  BracketsLeftOut,     // brackets of tests over repeats that found no room above the plot
};

// Higher is more important: what hides data comes before what only crowds it.
inline constexpr int NoticeImportance(TNoticeKind kind) {
  switch (kind) {
    case TNoticeKind::SettingNotDrawn:
      return 100;
    case TNoticeKind::PointsOutsideRange:
      return 90;
    case TNoticeKind::ColumnsCut:
      return 70;
    case TNoticeKind::SwarmTooWide:
      return 50;
    case TNoticeKind::TickLabelsThinned:
      return 20;
    case TNoticeKind::NotOnLogScale:
      return 95;
    case TNoticeKind::ErrorBarsCut:
      return 60;
    case TNoticeKind::BracketsLeftOut:
      return 40;
  }
  return 0;
}

struct TNotice {
  TNoticeKind Kind = TNoticeKind::PointsOutsideRange;
  int Importance = 0;
  std::string Text;
  bool operator==(const TNotice&) const = default;
};

// Most important first; notices of equal importance keep the order they were found in.
class TNotices {
 public:
  void Add(TNoticeKind kind, std::string text, int importance);
  void Add(TNoticeKind kind, std::string text) {
    Add(kind, std::move(text), NoticeImportance(kind));
  }
  const std::vector<TNotice>& Items() const { return items_; }
  bool Empty() const { return items_.empty(); }
  // The first notice of this kind, or null.
  const TNotice* Find(TNoticeKind kind) const;
  // The texts, most important first.
  std::vector<std::string> Texts() const;
  void Clear() { items_.clear(); }
  bool operator==(const TNotices&) const = default;

 private:
  std::vector<TNotice> items_;
};

// "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "22nd", "101st", "111th".
std::string Ordinal(int64_t n);

}  // namespace pellmark

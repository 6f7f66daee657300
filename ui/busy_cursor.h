#pragma once
// Shows the busy cursor while the window works on data large enough to keep it busy for a
// noticeable moment (a few hundred milliseconds on a small machine).
#include <QApplication>

#include "core/data/datasets.h"

namespace pellmark {

// From about this many points a fresh drawing, and from this much text a parse, takes long
// enough to need the sign.
inline constexpr long long BusyPoints = 200000;
inline constexpr qsizetype BusyText = 1500000;

inline long long PointCount(const TGroupDataSets& data) {
  long long n = 0;
  for (const TSubgroupDataSets& sg : data.Subgroups) n += sg.PointCount;
  return n;
}

class TBusyCursor {
 public:
  explicit TBusyCursor(bool busy) : busy_(busy) {
    if (busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~TBusyCursor() {
    if (busy_) QApplication::restoreOverrideCursor();
  }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  bool busy_;
};

}  // namespace pellmark

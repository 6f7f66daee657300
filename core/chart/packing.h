#pragma once
// Places the symbols of one subgroup side by side so that close values keep a minimal distance.
#include <functional>
#include <vector>

#include "core/chart/geometry.h"

namespace pellmark {

// values ascending; d2 the squared minimal distance; valueToY maps a value to its chart y.
// Result: per value, Y its chart y and X its offset from the middle line.
TPointFs PackSymbols(const std::vector<double>& values, double d2,
                     const std::function<double(double)>& valueToY);

// The two ways of finding the places, with the same result: walking the neighbourhood is
// quicker for small subgroups, counting blocked columns for large dense ones. Columns fall
// back to the walk where they do not apply (y going both ways, very large distances).
enum class TPackMethod { Auto, WalkRuns, Columns };
TPointFs PackSymbols(const std::vector<double>& values, double d2,
                     const std::function<double(double)>& valueToY, TPackMethod method);

// True outside the whisker limits (strictly), for the 1.5 IQR box plot without all points.
std::function<bool(double)> IsOutlier(double lower, double upper);

}  // namespace pellmark

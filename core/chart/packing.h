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

// How far the minimal distance D (d2 = D squared) is kept.
//  Clusters: between the symbols of one run of close values (a cluster: a new one starts at
//    every point that fits on the middle line); each cluster is centred on its own, so
//    neighbouring clusters may come closer than D.
//  Strict: between every two symbols of the subgroup, also across clusters: their squared
//    distance is at least d2 (equality allowed), measured in double between the returned
//    single-precision points, for D up to 2^30 and offsets below 2^24 image units. A cluster
//    ends only where every point before it lies at least D above or below every point after;
//    each point takes the first of the places 0, +1, -1, +2, -2, ... free of every earlier
//    point of its cluster, and each cluster is centred on its mean (within 1/1024 unit).
//    Points whose y is not finite in single precision are not placed (X = 0).
enum class TPackMode { Clusters, Strict };
TPointFs PackSymbols(const std::vector<double>& values, double d2,
                     const std::function<double(double)>& valueToY, TPackMode mode,
                     TPackMethod method = TPackMethod::Auto);

// True outside the whisker limits (strictly), for the 1.5 IQR box plot without all points.
std::function<bool(double)> IsOutlier(double lower, double upper);

}  // namespace pellmark

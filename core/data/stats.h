#pragma once
// Order statistics shared by the box plots and the summary.
#include <functional>
#include <vector>

namespace pellmark {

// The values in ascending order; equal values keep their input order.
std::vector<double> SortValues(const std::vector<double>& values);

// Linear interpolation between the two nearest ranks of the ascending values: the first value
// at p = 0, the last at p >= 1. Throws std::runtime_error for no values.
double Percentile(const std::vector<double>& sorted, double p);

// The values for which pred holds, in input order.
std::vector<double> FilterValues(const std::vector<double>& values,
                                 const std::function<bool(double)>& pred);

}  // namespace pellmark

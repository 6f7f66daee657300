#include "core/data/stats.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pellmark {

std::vector<double> SortValues(const std::vector<double>& values) {
  // A stable sort gives exactly what inserting each value after its equals would give.
  std::vector<double> out(values);
  std::stable_sort(out.begin(), out.end());
  return out;
}

double Percentile(const std::vector<double>& sorted, double p) {
  const size_t k = sorted.size();
  if (k == 0) throw std::runtime_error("Cannot calculate percentile of an empty data set.");
  if (p >= 1) return sorted[k - 1];
  const double pos = p * static_cast<double>(k - 1);
  if (pos <= 0) return sorted[0];
  const size_t i = static_cast<size_t>(pos);
  if (i + 1 >= k) return sorted[k - 1];
  const double frac = pos - static_cast<double>(i);
  const double gap = sorted[i + 1] - sorted[i];
  // Values of opposite sign near the double limit: the gap overflows, the weighted sum does not.
  if (!std::isfinite(gap)) return sorted[i] * (1 - frac) + sorted[i + 1] * frac;
  return sorted[i] + gap * frac;
}

std::vector<double> FilterValues(const std::vector<double>& values,
                                 const std::function<bool(double)>& pred) {
  std::vector<double> out;
  for (double v : values)
    if (pred(v)) out.push_back(v);
  return out;
}

}  // namespace pellmark

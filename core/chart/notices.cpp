/*
 * Keeps a drawing's notices ordered by importance as they arrive, finds one by kind, lists their
 * texts, and spells integers as English ordinals.
 */
#include "core/chart/notices.h"

#include <algorithm>
#include <utility>

#include "core/data/format.h"

namespace pellmark {

void TNotices::Add(TNoticeKind kind, std::string text, int importance) {
  TNotice notice{kind, importance, std::move(text)};
  // After every notice at least as important: equal ones keep the order they came in.
  const auto at = std::find_if(items_.begin(), items_.end(),
                               [&](const TNotice& n) { return n.Importance < importance; });
  items_.insert(at, std::move(notice));
}

// Add keeps items sorted by importance, so the first match is the most important notice of its
// kind, and the earliest among equals.
const TNotice* TNotices::Find(TNoticeKind kind) const {
  for (const TNotice& n : items_)
    if (n.Kind == kind) return &n;
  return nullptr;
}

std::vector<std::string> TNotices::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(items_.size());
  for (const TNotice& n : items_) texts.push_back(n.Text);
  return texts;
}

std::string Ordinal(int64_t n) {
  // The last two digits decide the suffix. For example, 112 has last2 12 and gives "112th", while
  // 122 gives "122nd". The suffix ignores the sign.
  const int64_t last2 = (n < 0 ? -n : n) % 100;
  const int64_t last = last2 % 10;
  const char* suffix = "th";
  if (last2 < 11 || last2 > 13) {
    if (last == 1) suffix = "st";
    if (last == 2) suffix = "nd";
    if (last == 3) suffix = "rd";
  }
  return FormatInt(n) + suffix;
}

}  // namespace pellmark

/*
 * Runs job(i) for every index below count, either in a plain loop or on a pool where each thread,
 * the caller included, pulls the next index from one shared atomic counter. The first exception is
 * kept and raised again once every started thread is joined.
 */
#include "core/chart/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace pellmark {

int DefaultThreadCount() {
  const unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when the count is unknown, so that case uses one thread, and
  // more than 64 cores still give 64.
  return n == 0 ? 1 : static_cast<int>(std::min(n, 64u));
}

void ParallelFor(size_t count, int threads, const std::function<void(size_t)>& job) {
  if (threads <= 0) threads = DefaultThreadCount();
  const size_t workers = std::min(count, static_cast<size_t>(threads));
  if (workers <= 1) {
    for (size_t i = 0; i < count; ++i) job(i);
    return;
  }
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < count;) {
      try {
        job(i);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureMutex);
        if (!failure) failure = std::current_exception();
        next = count;  // no new jobs once one failed
      }
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(workers - 1);
  try {
    for (size_t t = 1; t < workers; ++t) pool.emplace_back(work);
  } catch (...) {
    // No thread to be had: this one does the rest.
  }
  work();
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace pellmark

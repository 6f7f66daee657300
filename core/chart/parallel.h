#pragma once
// Runs independent jobs on several threads. Each job writes only its own result, so what
// comes out does not depend on the number of threads or on which thread ran which job.
#include <cstddef>
#include <functional>

namespace pellmark {

// The threads used when none are asked for: one per core.
int DefaultThreadCount();

// Calls job(i) once for every i below count, on up to `threads` threads (0: one per core).
// Jobs are taken in index order, so put the longest first. The first exception a job throws
// is raised again here once every thread has finished.
void ParallelFor(size_t count, int threads, const std::function<void(size_t)>& job);

}  // namespace pellmark

#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>

namespace vorlith {

// FirstFailure: the first exception that any of several threads raised, kept so that the thread
// that waits for them raises it again.
class FirstFailure {
public:
    // keep: in a catch block, keeps the exception being handled unless one is kept already.
    void keep();
    bool any() const;
    // rethrow_if_any: raises the kept exception again, when there is one.
    void rethrow_if_any() const;

private:
    mutable std::mutex lock_;
    std::exception_ptr failure_;
};

// worker_count: how many threads share work of `items` independent items: one per processor, at
// most four (the MD5s that dominate this work stop gaining there on the machines we know), never
// more than the items, at least one.
std::size_t worker_count(std::size_t items);

// for_each_in_parallel: calls work(item, worker) once for every item in [0, items), on
// worker_count(items) threads, each taking the next item not yet taken; `worker` (below
// worker_count(items)) names the thread, so that it can keep its own buffers. Returns when every
// call has returned; when any raised, the other threads take no further items and the first
// exception is raised again here.
void for_each_in_parallel(std::size_t items, const std::function<void(std::size_t item, std::size_t worker)>& work);

} // namespace vorlith

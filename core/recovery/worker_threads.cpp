/*
 * Spreads independent items over a few threads, the calling thread among them as worker 0. Each
 * worker claims the next index from one shared atomic counter until the items run out or a failure
 * has been kept. Exceptions stay in FirstFailure until every thread has been joined, and are
 * raised only then.
 */
#include "core/recovery/worker_threads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace vorlith {

namespace {
constexpr std::size_t kMostWorkers = 4;
} // namespace

std::size_t worker_count(std::size_t items) {
    // hardware_concurrency may return 0 when the number is unknown.
    const std::size_t processors = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    return std::max<std::size_t>(1, std::min({processors, kMostWorkers, items}));
}

void FirstFailure::keep() {
    const std::lock_guard<std::mutex> guard(lock_);
    if (!failure_)
        failure_ = std::current_exception();
}

bool FirstFailure::any() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return failure_ != nullptr;
}

void FirstFailure::rethrow_if_any() const {
    const std::lock_guard<std::mutex> guard(lock_);
    if (failure_)
        std::rethrow_exception(failure_);
}

void for_each_in_parallel(std::size_t items, const std::function<void(std::size_t item, std::size_t worker)>& work) {
    std::atomic<std::size_t> next{0};
    FirstFailure failure;
    const auto run = [&](std::size_t worker) {
        // The failure is tested before the counter moves, so a worker that sees one claims nothing
        // more.
        for (std::size_t item; !failure.any() && (item = next++) < items;) {
            try {
                work(item, worker);
            } catch (...) {
                // An exception that left a thread's function would end the program.
                failure.keep();
            }
        }
    };
    const std::size_t workers = worker_count(items);
    std::vector<std::thread> threads;
    for (std::size_t worker = 1; worker < workers; ++worker) {
        try {
            threads.emplace_back(run, worker);
        } catch (const std::system_error&) {
            break; // fewer threads do the same work
        }
    }
    run(0);
    // The threads refer to this call's locals, so all must end before it returns or throws.
    for (std::thread& thread : threads)
        thread.join();
    failure.rethrow_if_any();
}

} // namespace vorlith

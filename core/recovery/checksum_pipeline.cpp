/*
 * Runs FileChecksums for several files side by side on worker threads. The caller's begin, bytes
 * and end become tasks in the queue of the worker chosen for that file; one queue read by one
 * thread keeps a file's bytes in order. lock_ guards the queues, counters, spare buffers and
 * stored results, while copying and hashing run outside it.
 */
#include "core/recovery/checksum_pipeline.h"

#include <system_error>

namespace vorlith {

namespace {
// Bytes waiting for the threads at most: enough that each has work while the caller reads on.
constexpr std::size_t kMostWaitingBytes = std::size_t{8} << 20;
} // namespace

ChecksumPipeline::ChecksumPipeline(std::uint64_t slice_size, std::size_t files)
    : slice_size_(slice_size), results_(files) {
    for (std::size_t w = 0; w < worker_count(files); ++w) {
        auto worker = std::make_unique<Worker>();
        try {
            // The reference stays valid when workers_ grows, since the Worker itself lives on the
            // heap.
            worker->thread = std::thread(&ChecksumPipeline::run, this, std::ref(*worker));
        } catch (const std::system_error&) {
            break; // the threads started take all files
        }
        workers_.push_back(std::move(worker));
    }
}

// A worker leaves only when its own queue is empty, so tasks already given are still worked off
// before the join.
ChecksumPipeline::~ChecksumPipeline() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    task_given_.notify_all();
    for (auto& worker : workers_)
        worker->thread.join();
}

void ChecksumPipeline::begin_file(std::size_t file, const std::string& name) {
    current_file_ = file;
    if (!workers_.empty())
        current_worker_ = next_worker_++ % workers_.size();
    push({Task::Kind::Begin, file, name, {}});
}

void ChecksumPipeline::update(const char* data, std::size_t size) {
    if (size == 0)
        return;
    if (workers_.empty()) {
        own_checksums_->update(data, size);
        return;
    }
    Task task{Task::Kind::Bytes, current_file_, {}, {}};
    {
        std::unique_lock<std::mutex> guard(lock_);
        // The size is added after this test, so one large piece may pass the limit but can never
        // block itself. A failure also ends the wait.
        task_done_.wait(guard, [&] { return waiting_bytes_ < kMostWaitingBytes || failure_.any(); });
        if (!spare_buffers_.empty()) {
            task.bytes = std::move(spare_buffers_.back());
            spare_buffers_.pop_back();
        }
        waiting_bytes_ += size;
    }
    task.bytes.assign(data, data + size);
    push(std::move(task));
}

void ChecksumPipeline::end_file() {
    push({Task::Kind::End, current_file_, {}, {}});
}

std::vector<std::optional<Par2File>> ChecksumPipeline::results() {
    std::unique_lock<std::mutex> guard(lock_);
    task_done_.wait(guard, [&] { return waiting_tasks_ == 0; });
    failure_.rethrow_if_any();
    return results_;
}

// Without workers the task runs at once and waiting_tasks_ stays 0, so results() does not wait; an
// exception goes straight to the caller.
void ChecksumPipeline::push(Task task) {
    if (workers_.empty()) {
        work(task, own_checksums_);
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(lock_);
        workers_[current_worker_]->tasks.push_back(std::move(task));
        ++waiting_tasks_;
    }
    // The workers share one condition variable but watch different queues, so waking a single one
    // could wake the wrong one.
    task_given_.notify_all();
}

void ChecksumPipeline::run(Worker& worker) {
    std::optional<FileChecksums> checksums;
    for (;;) {
        Task task{Task::Kind::End, 0, {}, {}};
        {
            std::unique_lock<std::mutex> guard(lock_);
            task_given_.wait(guard, [&] { return stopping_ || !worker.tasks.empty(); });
            if (worker.tasks.empty())
                return;
            task = std::move(worker.tasks.front());
            worker.tasks.pop_front();
        }
        try {
            work(task, checksums);
        } catch (...) {
            // An exception leaving a thread's function would end the program. It is kept for
            // results() instead, and done() still runs, so that the count of waiting tasks reaches
            // 0.
            failure_.keep();
        }
        done(task);
    }
}

// One task, on the thread that takes its file's checksums.
void ChecksumPipeline::work(Task& task, std::optional<FileChecksums>& checksums) {
    if (task.kind == Task::Kind::Begin) {
        checksums.emplace(task.name, slice_size_);
    } else if (!checksums) {
        return; // the file's beginning failed, and said so
    } else if (task.kind == Task::Kind::Bytes) {
        checksums->update(task.bytes.data(), task.bytes.size());
    } else {
        Par2File entry = checksums->finish();
        checksums.reset();
        const std::lock_guard<std::mutex> guard(lock_);
        results_[task.file] = std::move(entry);
    }
}

void ChecksumPipeline::done(Task& task) {
    const std::lock_guard<std::mutex> guard(lock_);
    if (task.kind == Task::Kind::Bytes) {
        // The size must be read before the buffer is moved away to the spares.
        waiting_bytes_ -= task.bytes.size();
        spare_buffers_.push_back(std::move(task.bytes));
    }
    --waiting_tasks_;
    task_done_.notify_all();
}

} // namespace vorlith

#pragma once

#include "core/recovery/file_checksums.h"
#include "core/recovery/par2_format.h"
#include "core/recovery/worker_threads.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vorlith {

// Takes the checksums of a set's input files (FileChecksums) on threads of its own, from copies of
// their bytes, so that the MD5s of several files run side by side while the caller goes on with the
// next bytes. Each file goes whole to one thread, the files in turn to each; at most a few MiB of
// bytes wait at any time: beyond that, update() waits for the threads. The caller's thread: one.
class ChecksumPipeline {
public:
    ChecksumPipeline(std::uint64_t slice_size, std::size_t files);
    ~ChecksumPipeline();
    ChecksumPipeline(const ChecksumPipeline&) = delete;
    ChecksumPipeline& operator=(const ChecksumPipeline&) = delete;

    // Give each file's bytes in order between begin_file() and end_file(), one file at a time.
    void begin_file(std::size_t file, const std::string& name);
    void update(const char* data, std::size_t size);
    void end_file();
    // results: waits until every file given has its checksums; each file's entry (none for a file
    // not given). Raises again what taking the checksums raised.
    std::vector<std::optional<Par2File>> results();

private:
    struct Task {
        enum class Kind { Begin, Bytes, End } kind;
        std::size_t file = 0;
        std::string name;
        std::vector<char> bytes;
    };
    struct Worker {
        std::deque<Task> tasks;
        std::thread thread;
    };
    void push(Task task);
    void run(Worker& worker);
    void work(Task& task, std::optional<FileChecksums>& checksums);
    void done(Task& task);

    std::uint64_t slice_size_;
    std::vector<std::optional<Par2File>> results_;
    std::vector<std::unique_ptr<Worker>> workers_; // none when no thread could be started: then the caller's
    std::optional<FileChecksums> own_checksums_;   // thread takes them as they come
    std::size_t current_file_ = 0;
    std::size_t current_worker_ = 0;
    std::size_t next_worker_ = 0;

    std::mutex lock_;
    std::condition_variable task_given_;
    std::condition_variable task_done_;
    std::size_t waiting_tasks_ = 0; // given and not yet done
    std::size_t waiting_bytes_ = 0;
    std::vector<std::vector<char>> spare_buffers_;
    FirstFailure failure_;
    bool stopping_ = false;
};

} // namespace vorlith

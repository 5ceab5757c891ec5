#include "core/recovery/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vorlith::testing {
namespace {

TEST(WorkerThreads, EveryItemOnceOnAWorkerOfItsOwnRange) {
    for (std::size_t items : {0u, 1u, 2u, 1000u}) {
        std::vector<std::atomic<int>> calls(items);
        std::atomic<bool> worker_in_range{true};
        for_each_in_parallel(items, [&](std::size_t item, std::size_t worker) {
            ++calls[item];
            if (worker >= worker_count(items))
                worker_in_range = false;
        });
        for (std::size_t item = 0; item < items; ++item)
            EXPECT_EQ(calls[item], 1) << item << " of " << items;
        EXPECT_TRUE(worker_in_range);
    }
}

// The other items take a while each, so that the time a thrown exception takes to reach the pool
// (long under some systems' unwinding) covers few of them, while doing them all would take seconds.
TEST(WorkerThreads, AFailureIsRaisedAgainAndStopsTheRest) {
    constexpr std::size_t kItems = 100000;
    std::atomic<std::size_t> done{0};
    try {
        for_each_in_parallel(kItems, [&](std::size_t item, std::size_t) {
            if (item == 10)
                throw std::runtime_error("item 10 failed");
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            ++done;
        });
        FAIL() << "the failure was not raised again";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "item 10 failed");
    }
    EXPECT_LT(done, kItems / 2);
}

} // namespace
} // namespace vorlith::testing

#include "core/recovery/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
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

TEST(WorkerThreads, AFailureIsRaisedAgainAndStopsTheRest) {
    std::atomic<std::size_t> done{0};
    try {
        for_each_in_parallel(100000, [&](std::size_t item, std::size_t) {
            if (item == 10)
                throw std::runtime_error("item 10 failed");
            ++done;
        });
        FAIL() << "the failure was not raised again";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "item 10 failed");
    }
    EXPECT_LT(done, 99999u);
}

} // namespace
} // namespace vorlith::testing

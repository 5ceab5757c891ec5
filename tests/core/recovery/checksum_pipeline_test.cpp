/*
 * Feeds generated files through a ChecksumPipeline and compares each result with a FileChecksums
 * that took the same bytes in one call. A file is opened with begin_file under its number, fed by
 * update and closed by end_file before the next one opens. Asking for results comes last and gives
 * one slot per number, in number order whatever order the files came in. The slot of a number that
 * was not given stays empty.
 */
#include "core/recovery/checksum_pipeline.h"

#include "core/recovery/file_checksums.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vorlith::testing {
namespace {

void expect_same(const Par2File& found, const Par2File& expected) {
    EXPECT_EQ(found.name, expected.name);
    EXPECT_EQ(found.size, expected.size);
    EXPECT_EQ(found.md5, expected.md5) << found.name;
    EXPECT_EQ(found.md5_16k, expected.md5_16k) << found.name;
    EXPECT_EQ(found.id, expected.id) << found.name;
    // A different slice count ends this helper here, so the loop below can't index past the
    // shorter list.
    ASSERT_EQ(found.slices.size(), expected.slices.size()) << found.name;
    for (std::size_t s = 0; s < found.slices.size(); ++s) {
        EXPECT_EQ(found.slices[s].md5, expected.slices[s].md5) << found.name << " slice " << s;
        EXPECT_EQ(found.slices[s].crc, expected.slices[s].crc) << found.name << " slice " << s;
    }
}

// Files given in pieces of uneven lengths, in an order other than their numbers, more bytes than
// may wait at once: each file's checksums are the ones taken in one go on the caller's thread.
TEST(ChecksumPipeline, SameChecksumsAsTakenInOneGo) {
    const std::uint64_t slice = 1 << 20;
    // Mixes whole multiples of the slice with sizes that leave a short last slice: (1 << 20) + 3
    // gives one full slice and one of 3 bytes.
    const std::vector<std::size_t> sizes = {3u << 20, 1, 0, 16384, 5u << 20, (1u << 20) + 3, 700001, 4u << 20};
    std::mt19937 random(7);
    std::vector<std::string> contents;
    for (std::size_t size : sizes) {
        std::string bytes(size, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        contents.push_back(std::move(bytes));
    }
    ChecksumPipeline pipeline(slice, sizes.size());
    for (std::size_t i = sizes.size(); i-- > 0;) {
        pipeline.begin_file(i, "file" + std::to_string(i));
        // The empty file skips this loop, so its end_file follows begin_file with no update
        // between.
        for (std::size_t at = 0; at < sizes[i];) {
            const std::size_t piece = std::min<std::size_t>(sizes[i] - at, 1 + random() % (300 << 10));
            pipeline.update(contents[i].data() + at, piece);
            at += piece;
        }
        pipeline.end_file();
    }
    const auto results = pipeline.results();
    ASSERT_EQ(results.size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        FileChecksums one_go("file" + std::to_string(i), slice);
        one_go.update(contents[i].data(), contents[i].size());
        ASSERT_TRUE(results[i]) << i;
        expect_same(*results[i], one_go.finish());
    }
}

TEST(ChecksumPipeline, FilesNotGivenHaveNoChecksums) {
    ChecksumPipeline pipeline(4, 3);
    pipeline.begin_file(1, "given");
    pipeline.update("abcdef", 6);
    pipeline.end_file();
    const auto results = pipeline.results();
    EXPECT_FALSE(results[0]);
    ASSERT_TRUE(results[1]);
    // Six bytes in slices of 4 make two: "abcd" and the short "ef".
    EXPECT_EQ(results[1]->slices.size(), 2u);
    EXPECT_FALSE(results[2]);
}

} // namespace
} // namespace vorlith::testing

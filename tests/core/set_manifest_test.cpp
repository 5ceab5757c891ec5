/*
 * Checks the text form of a set's manifest and the part list that feeds it. A small sample set is
 * written out, read back and then spoilt by one edit at a time, and the reading must come out as
 * Read, Foreign or Damaged. A part list is filled in part order, and its listing goes to the
 * writer, which hands the text to a callback piece by piece until the callback returns false.
 */
#include "core/set/set_manifest.h"
#include "core/set/written_parts.h"

#include <gtest/gtest.h>

namespace vorlith::testing {
namespace {

// The sizes agree with each other: 1423 * 1024 = 1457152, and 1457152 + 1457152 + 85696 = 3000000.
// Sums such as 00000001 show that leading zeros are kept in the text.
SetManifest three_parts() {
    SetManifest manifest;
    manifest.input_name = "big image.iso";
    manifest.input_size = 3000000;
    manifest.input_crc = 0x0A1B2C3D;
    manifest.blocks_per_part = 1423;
    manifest.parts = {{"data.1", 1457152, 0xDEADBEEF}, {"data.2", 1457152, 0x00000001}, {"data.3", 85696, 0xFFFFFFFF}};
    return manifest;
}

TEST(SetManifest, IsAnSfvFileWithTheOtherFactsInComments) {
    EXPECT_EQ(manifest_text(three_parts()),
              "; Vorlith set manifest. Any SFV checker checks the parts in this folder; so does vorlith-cli verify.\r\n"
              "; input: big image.iso\r\n"
              "; input size: 3000000\r\n"
              "; input crc32: 0A1B2C3D\r\n"
              "; blocks per part: 1423\r\n"
              "; parts: 3\r\n"
              "; part: 1457152 data.1\r\n"
              "; part: 1457152 data.2\r\n"
              "; part: 85696 data.3\r\n"
              "data.1 DEADBEEF\r\n"
              "data.2 00000001\r\n"
              "data.3 FFFFFFFF\r\n");
}

TEST(SetManifest, ReadsBackWhatItWroteWithEitherLineEnd) {
    SetManifest manifest = three_parts();
    manifest.blocks_per_part = -5;
    // The blanks test how a line is split: the sum's line becomes "name with blanks.2 00000001",
    // and the name has to come back whole.
    manifest.parts[1].name = "name with blanks.2";
    std::string text = manifest_text(manifest);
    SetManifest read;
    ASSERT_EQ(read_manifest(text, read), ManifestReading::Read);
    EXPECT_TRUE(read.finished);
    EXPECT_EQ(read.input_name, manifest.input_name);
    EXPECT_EQ(read.input_size, manifest.input_size);
    EXPECT_EQ(read.input_crc, manifest.input_crc);
    EXPECT_EQ(read.blocks_per_part, -5);
    EXPECT_EQ(read.parts, manifest.parts);

    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    SetManifest read_lf;
    ASSERT_EQ(read_manifest(text, read_lf), ManifestReading::Read);
    EXPECT_EQ(read_lf.parts, manifest.parts);
}

TEST(SetManifest, UnfinishedSetNamesNoParts) {
    SetManifest unfinished;
    unfinished.finished = false;
    // Starts out filled, so that the empty list below shows that reading an unfinished manifest
    // clears the parts that were there.
    SetManifest read = three_parts();
    ASSERT_EQ(read_manifest(manifest_text(unfinished), read), ManifestReading::Read);
    EXPECT_FALSE(read.finished);
    EXPECT_TRUE(read.parts.empty());
}

TEST(SetManifest, LineBreaksInNamesCannotBreakTheLines) {
    SetManifest manifest = three_parts();
    manifest.input_name = "two\nlines\r.iso";
    EXPECT_NE(manifest_text(manifest).find("; input: two?lines?.iso\r\n"), std::string::npos);
}

// One edit of the good text: the first occurrence of "from" gives way to "to", and read_manifest
// has to answer "reading". An empty "to" deletes the text.
struct Changed {
    const char* from;
    const char* to;
    ManifestReading reading;
};

class DamagedManifest : public ::testing::TestWithParam<Changed> {};

TEST_P(DamagedManifest, IsToldApartFromAGoodOne) {
    std::string text = manifest_text(three_parts());
    const auto at = text.find(GetParam().from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().from).size(), GetParam().to);
    SetManifest read;
    EXPECT_EQ(read_manifest(text, read), GetParam().reading);
    EXPECT_TRUE(read.parts.empty()) << "left as it was";
}

// Only the changed first line makes the text Foreign. The other edits leave that line alone and
// break the rest: a missing line, a count of 4 against 3 parts, a sum of seven digits or with a G,
// a name that differs between the two lists, a negative size.
INSTANTIATE_TEST_SUITE_P(
    SetManifest, DamagedManifest,
    ::testing::Values(Changed{"; Vorlith set manifest", "; made by another tool", ManifestReading::Foreign},
                      Changed{"data.3 FFFFFFFF\r\n", "", ManifestReading::Damaged},
                      Changed{"; part: 85696 data.3\r\n", "", ManifestReading::Damaged},
                      Changed{"; parts: 3", "; parts: 4", ManifestReading::Damaged},
                      Changed{"data.2 00000001", "data.2 0000001", ManifestReading::Damaged},
                      Changed{"data.2 00000001", "data.2 0000000G", ManifestReading::Damaged},
                      Changed{"data.2 00000001", "other.2 00000001", ManifestReading::Damaged},
                      Changed{"; input size: 3000000", "; input size: -1", ManifestReading::Damaged},
                      Changed{"; input crc32: 0A1B2C3D\r\n", "", ManifestReading::Damaged}));

} // namespace
} // namespace vorlith::testing

namespace vorlith::testing {
namespace {

// A set's parts as a split keeps them: only what the names and sizes do not tell.
TEST(WrittenParts, ListTheNamesSizesAndSumsOfTheParts) {
    // The part names come from this path: data.zip gives data.1, data.2 and so on, without the
    // folder in the records and with it in names(). at() counts from 0, so at(3) is data.4.
    WrittenParts parts("backup/data.zip", PathStyle::Posix);
    for (const std::uint32_t crc : {0x11u, 0x22u, 0x33u})
        parts.add(1457152, crc);
    parts.add(85696, 0x44);
    parts.add(0, 0); // a set ending on a whole part ends with an empty one

    ASSERT_EQ(parts.count(), 5u);
    EXPECT_EQ(parts.at(0), (PartRecord{"data.1", 1457152, 0x11}));
    EXPECT_EQ(parts.at(2), (PartRecord{"data.3", 1457152, 0x33}));
    EXPECT_EQ(parts.at(3), (PartRecord{"data.4", 85696, 0x44}));
    EXPECT_EQ(parts.at(4), (PartRecord{"data.5", 0, 0}));
    EXPECT_EQ(parts.filled(), 4u);
    EXPECT_EQ(parts.names().back(), "backup/data.5");
}

// The text of a set of many parts is written a piece at a time, and the pieces make a manifest
// that reads back whole.
TEST(SetManifest, ManyPartsAreWrittenInPieces) {
    // Gives only the facts about the input; the parts come from the listing, so 20000 are read
    // back and not three.
    SetManifest facts = three_parts();
    WrittenParts parts("data.zip", PathStyle::Posix);
    for (std::uint32_t number = 1; number <= 20000; ++number)
        parts.add(1024, number);
    std::vector<std::string> pieces;
    ASSERT_TRUE(write_manifest_text(facts, parts.listing(), [&](const std::string& piece) {
        pieces.push_back(piece);
        return true;
    }));
    // The two lines for a part take up to 46 bytes, some 900000 in all, so pieces below 131072
    // bytes have to number at least seven.
    EXPECT_GT(pieces.size(), 5u);
    for (const std::string& piece : pieces)
        EXPECT_LT(piece.size(), std::size_t{128 * 1024});

    std::string text;
    for (const std::string& piece : pieces)
        text += piece;
    SetManifest read;
    ASSERT_EQ(read_manifest(text, read), ManifestReading::Read);
    ASSERT_EQ(read.parts.size(), 20000u);
    EXPECT_EQ(read.parts[19999], parts.at(19999));
    EXPECT_EQ(read.input_name, facts.input_name);
}

TEST(SetManifest, APieceRefusedEndsTheText) {
    WrittenParts parts("data.zip", PathStyle::Posix);
    for (std::uint32_t number = 1; number <= 20000; ++number)
        parts.add(1024, number);
    int offered = 0;
    EXPECT_FALSE(write_manifest_text(three_parts(), parts.listing(), [&](const std::string&) {
        ++offered;
        return false;
    }));
    // The whole text would fill several pieces, so a single offer shows that the writer stops at
    // the first refusal.
    EXPECT_EQ(offered, 1);
}

} // namespace
} // namespace vorlith::testing

#include "core/set/set_manifest.h"

#include <gtest/gtest.h>

namespace vorlith::testing {
namespace {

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

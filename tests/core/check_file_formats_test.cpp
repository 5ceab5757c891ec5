// Other tools' check files read as their published descriptions give them. The files that no
// Debian package writes are small fixtures built from those descriptions:
// - .crc: Krusader's handbook, "File Splitter" (docs.kde.org, krusader/splitter.html), which gives
//   "filename=foo", "size=432998467868" and "crc32=21EB719A" as the lines of foo.crc and says the
//   format is Total Commander's; "filenameutf8=" is Total Commander's line for names in UTF-8.
// - rclone's metadata object: rclone's documentation of the chunker ("Simple JSON metadata
//   format": ver, size, nchunks, md5, sha1, txn).
// Digest lists follow the GNU coreutils manual ("md5sum invocation": digest, a blank, a blank or
// "*", the name; a leading backslash for escaped names; "--tag" lines); the command-line tests read
// the real programs' files.
#include "core/foreign/check_file_formats.h"

#include <gtest/gtest.h>

namespace vorlith::testing {
namespace {

// Bad hexadecimal gives a single "?", which cannot equal a digest of four bytes or more, so a
// typing slip in a test fails instead of passing.
std::string bytes(const std::string& hex) {
    return from_hex(hex).value_or("?");
}

TEST(CrcFile, TheLinesOfTheHandbooksExample) {
    const CheckFileContents read = read_crc_file("filename=foo\r\nsize=432998467868\r\ncrc32=21EB719A\r\n");
    // These checks stop the test at once, since indexing an empty list below would be undefined.
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_TRUE(read.files[0].whole);
    EXPECT_EQ(read.files[0].name, "foo");
    // The size needs more than 32 bits, so a reader that kept it in an int would fail here.
    EXPECT_EQ(read.files[0].size, 432998467868);
    ASSERT_EQ(read.files[0].digests.size(), 1u);
    EXPECT_EQ(read.files[0].digests[0].first, DigestKind::Crc32);
    // Digests are held as raw bytes, so the capitals in the file do not matter: eight digits
    // become four bytes.
    EXPECT_EQ(read.files[0].digests[0].second, bytes("21eb719a"));
}

// A lone \xE9 is not valid UTF-8. With no filenameutf8= line to use instead, the name stays empty,
// but the entry is still returned with its size and CRC.
TEST(CrcFile, TheUtf8NameComesFirstAndAnotherCodePageIsNotGuessed) {
    EXPECT_EQ(
        read_crc_file("filename=Caf\xE9.avi\nfilenameutf8=Caf\xC3\xA9.avi\nsize=1\ncrc32=00000000\n").files[0].name,
        "Caf\xC3\xA9.avi");
    EXPECT_EQ(read_crc_file("filename=Caf\xE9.avi\nsize=1\ncrc32=00000000\n").files[0].name, "");
    // The byte order mark is a literal of its own because a hexadecimal escape takes every hex
    // digit after it, and the F of FILENAME would be drawn into \xBF. The row also covers keys in
    // other cases and a last line without a line end.
    EXPECT_EQ(read_crc_file("\xEF\xBB\xBF"
                            "FILENAME=a.iso\nSize=1\nCRC32=0000abcd")
                  .files[0]
                  .name,
              "a.iso");
}

TEST(CrcFile, ACutOrGarbageFileSaysWhatIsMissing) {
    // The cut size, 43299, still reads as a number, so it is the missing crc32= line that gives
    // the cut away.
    EXPECT_EQ(read_crc_file("filename=foo\r\nsize=43299").error, "it has no crc32= line that holds a CRC-32");
    EXPECT_EQ(read_crc_file("filename=foo\r\ncrc32=21EB719A\r\n").error, "it has no size= line that holds a size");
    EXPECT_EQ(read_crc_file("size=-5\ncrc32=21EB719A\n").error, "it has no size= line that holds a size");
    EXPECT_EQ(read_crc_file("size=5\ncrc32=21EB71\n").error, "it has no crc32= line that holds a CRC-32");
    // The length is passed because the text starts with a zero byte, at which a plain literal
    // would end. With both lines missing, it is the size that is reported.
    EXPECT_EQ(read_crc_file(std::string("\x00\x17\xff\xfe garbage", 12)).error,
              "it has no size= line that holds a size");
}

// file_name matters as much as text: a bare digest does not name its kind, so the list's name
// decides it. In rows that expect an error, kind is not looked at.
struct SumsCase {
    const char* name;
    std::string file_name;
    std::string text;
    std::vector<std::string> names; // empty: an error
    DigestKind kind;
};

void PrintTo(const SumsCase& c, std::ostream* out) {
    *out << c.name;
}

class SumsFile : public ::testing::TestWithParam<SumsCase> {};

TEST_P(SumsFile, ListsNamesAndDigests) {
    const SumsCase& c = GetParam();
    const CheckFileContents read = read_sums_file(c.file_name, c.text);
    // A refused list must come back empty, so that a caller cannot go on with the lines read
    // before the bad one.
    if (c.names.empty()) {
        EXPECT_NE(read.error, "");
        EXPECT_TRUE(read.files.empty());
        return;
    }
    ASSERT_EQ(read.error, "");
    std::vector<std::string> names;
    for (const ListedFile& file : read.files) {
        names.push_back(file.name);
        ASSERT_EQ(file.digests.size(), 1u);
        EXPECT_EQ(file.digests[0].first, c.kind);
        // digest_size() counts bytes, half the hexadecimal digits: 32 for the 64 digits of a
        // SHA-256.
        EXPECT_EQ(file.digests[0].second.size(), digest_size(c.kind));
    }
    EXPECT_EQ(names, c.names);
}

// Just the length and the digits of these three count here: 64, 32 and 128 digits. No file is
// hashed against them.
const std::string kSha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const std::string kMd5 = "d41d8cd98f00b204e9800998ecf8427e";
const std::string kBlake2b = std::string(128, 'a');

// The escaped name is escaped twice, once for C++ and once for the list: the file holds two
// backslashes and a backslash with n, which read as one backslash and a line break. In an .sfv the
// CRC is the last word of the line, so names may hold blanks. An MD5 in a .sha256 list is refused
// for its length, and a list of nothing but comments is an error, not an empty success.
INSTANTIATE_TEST_SUITE_P(
    Lines, SumsFile,
    ::testing::Values(
        SumsCase{"sha256sum_text_and_binary",
                 "movie.sha256",
                 kSha256 + "  movie.mkv.001\n" + kSha256 + " *movie.mkv.002\n",
                 {"movie.mkv.001", "movie.mkv.002"},
                 DigestKind::Sha256},
        SumsCase{"named_list", "MD5SUMS", kMd5 + "  a b.001\r\n", {"a b.001"}, DigestKind::Md5},
        SumsCase{
            "escaped_name", "x.md5", "\\" + kMd5 + "  back\\\\slash\\nline\n", {"back\\slash\nline"}, DigestKind::Md5},
        SumsCase{"tagged_lines_in_any_list",
                 "x.sha256",
                 "SHA256 (x.001) = " + kSha256 + "\n",
                 {"x.001"},
                 DigestKind::Sha256},
        SumsCase{"b2sum_tag", "x.b2", "BLAKE2b (x.001) = " + kBlake2b + "\n", {"x.001"}, DigestKind::Blake2b},
        SumsCase{"sfv_with_comments",
                 "set.sfv",
                 "; made by a tool\r\nmovie.mkv.001 0A1B2C3D\r\n\r\nwith blanks.002   ffffffff\r\n",
                 {"movie.mkv.001", "with blanks.002"},
                 DigestKind::Crc32},
        SumsCase{"digest_of_another_length", "x.sha256", kMd5 + "  x.001\n", {}, DigestKind::Sha256},
        SumsCase{"not_hexadecimal", "x.md5", std::string(32, 'g') + "  x.001\n", {}, DigestKind::Md5},
        SumsCase{"garbage", "x.sha1", "this is not a list\n", {}, DigestKind::Sha1},
        SumsCase{"empty", "x.sfv", "; nothing\n", {}, DigestKind::Crc32},
        SumsCase{"sfv_without_crc", "x.sfv", "movie.001\n", {}, DigestKind::Crc32}),
    [](const auto& info) { return info.param.name; });

// Case does not count, but the dot does: "sfv" alone is no list. a.crc is not one either, as that
// format has its own reader, read_crc_file().
TEST(SumsFile, KnowsTheListsByTheirNames) {
    for (const char* name :
         {"a.sfv", "A.SFV", "a.md5", "a.sha1", "a.sha256", "a.sha512", "a.b2", "SHA256SUMS", "md5sums"})
        EXPECT_TRUE(is_sums_file_name(name)) << name;
    for (const char* name : {"a.txt", "sfv", "a.sha", "SUMS", "a.crc"})
        EXPECT_FALSE(is_sums_file_name(name)) << name;
}

TEST(ChunkMetadata, TheFieldsOfTheDocumentedFormat) {
    // The two raw strings end and begin with the quotes that enclose the digest in the JSON. The
    // name is not in the metadata; it comes from the first argument.
    const CheckFileContents read = read_chunk_metadata("big.iso", R"({"ver":1,"size":2500000,"nchunks":3,"md5":")" +
                                                                      kMd5 + R"(","txn":"abc123"})");
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.part_count, 3u);
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_EQ(read.files[0].name, "big.iso");
    EXPECT_EQ(read.files[0].size, 2500000);
    ASSERT_EQ(read.files[0].digests.size(), 1u);
    EXPECT_EQ(read.files[0].digests[0].first, DigestKind::Md5);
}

// Each text strays from the format in one way, such as another version, no nchunks, a negative
// size, text after the object or a key given twice. "\x7f" stands apart from "ELF" since E is a
// hexadecimal digit and would join the escape.
TEST(ChunkMetadata, AnythingElseIsNone) {
    for (const std::string& text :
         {std::string(R"({"ver":2,"size":1,"nchunks":1})"), std::string(R"({"ver":1,"size":1})"),
          std::string(R"({"ver":1,"size":-1,"nchunks":1})"),
          std::string(R"({"ver":1,"size":1,"nchunks":1,"md5":"xyz"})"),
          std::string(R"({"ver":1,"size":1,"nchunks":1} trailing)"),
          std::string("\x7f"
                      "ELF binary"),
          std::string(R"({"ver":1,"ver":1,"size":1,"nchunks":1})")})
        EXPECT_NE(read_chunk_metadata("big.iso", text).error, "") << text;
}

TEST(Digest, KnownDigestsFromTheSystemsLibrary) {
    // These are the well-known digests of the three bytes abc.
    const std::pair<DigestKind, const char*> known[] = {
        {DigestKind::Md5, "900150983cd24fb0d6963f7d28e17f72"},
        {DigestKind::Sha1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {DigestKind::Sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {DigestKind::Sha512, "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23"
                             "a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    };
    for (const auto& [kind, hex] : known) {
        auto digester = make_digester(kind);
        // make_digester() gives null for a kind that the system cannot compute, so this has to
        // come before the first use.
        ASSERT_TRUE(digester) << digest_name(kind);
        // Fed in two pieces of unequal length, so the digest must not depend on how the input is
        // divided. finish() comes last, once the whole input is in.
        digester->update("a", 1);
        digester->update("bc", 2);
        EXPECT_EQ(hex_digest(digester->finish()), hex) << digest_name(kind);
    }
    // BLAKE2b comes from libcrypto; the Windows system has none.
#ifdef _WIN32
    EXPECT_FALSE(make_digester(DigestKind::Blake2b));
    // can_compute() has to agree with make_digester(), so that a caller can ask first without
    // making one.
    EXPECT_FALSE(can_compute(DigestKind::Blake2b));
#else
    auto blake = make_digester(DigestKind::Blake2b);
    ASSERT_TRUE(blake);
    blake->update("abc", 3);
    EXPECT_EQ(hex_digest(blake->finish()),
              "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab"
              "792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923");
#endif
    // Stands outside the platform branches: a CRC-32 can be computed on Windows as well.
    EXPECT_TRUE(can_compute(DigestKind::Crc32));
}

} // namespace
} // namespace vorlith::testing

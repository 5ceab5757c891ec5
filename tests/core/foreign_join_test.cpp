// Other tools' sets joined and verified: recognised by their names, checked by their own check
// files, and every bad input met with one clear line and no wrong output reported as joined.
#include "core/crc32.h"
#include "core/foreign/digest.h"
#include "core/join_procedure.h"
#include "core/verify_procedure.h"

#include "recording_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace vorlith::testing {
namespace {

namespace fs = std::filesystem;

std::string crc_hex(const std::string& bytes) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc32_portable(0, bytes.data(), bytes.size()));
    return text;
}

std::string digest_hex(DigestKind kind, const std::string& bytes) {
    auto digester = make_digester(kind);
    digester->update(bytes.data(), bytes.size());
    return hex_digest(digester->finish());
}

class ForeignJoin : public ::testing::Test {
public:
    TempDir dir;
    RecordingWindow window;
    const std::string input = pattern_bytes(5000, 3);
    std::vector<std::string> pieces; // the parts' bytes
    int descriptors_before = open_descriptor_count();

    // write_parts: the input cut into parts of 2048 bytes, named by `names` in order.
    void write_parts(const std::vector<std::string>& names) {
        pieces.clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            pieces.push_back(input.substr(i * 2048, i + 1 == names.size() ? std::string::npos : 2048));
            write_file(dir / names[i], pieces.back());
        }
    }
    void write_movie() { write_parts({"movie.mkv.001", "movie.mkv.002", "movie.mkv.003"}); }
    Outcome join(const std::string& given, const std::string& output = "out.mkv") {
        return run_join(window, {dir / given, dir / output});
    }
    std::string line_of(const std::string& name, int figure) {
        return "File part: " + (dir / name) + " read (" + std::to_string(figure) + " K bytes).";
    }
    void expect_no_output(const std::string& output = "out.mkv") {
        EXPECT_FALSE(fs::exists(dir / output)) << "a wrong output was left";
    }
    void TearDown() override { EXPECT_EQ(open_descriptor_count(), descriptors_before) << "a file stayed open"; }
};

TEST_F(ForeignJoin, NumberedSetWithACrcFileSaysWhatItRecognisedBeforeJoining) {
    write_movie();
    write_file(dir / "movie.mkv.crc", "filename=movie.mkv\r\nsize=5000\r\ncrc32=" + crc_hex(input) + "\r\n");

    EXPECT_EQ(join("movie.mkv.002"), Outcome::Finished);

    EXPECT_EQ(window.lines,
              (Lines{"Recognised: " + (dir / "movie.mkv.001") + " to " + (dir / "movie.mkv.003") +
                         ", 3 parts (numbered parts); checked by " + (dir / "movie.mkv.crc") + ".",
                     "Writing file: " + (dir / "out.mkv"), line_of("movie.mkv.001", 2), line_of("movie.mkv.002", 2),
                     line_of("movie.mkv.003", 0), "Output file: " + (dir / "out.mkv") + " written (4 K bytes)."}));
    EXPECT_EQ(read_file(dir / "out.mkv"), input);
}

TEST_F(ForeignJoin, GnuNamesWithoutACheckFileJoinAsASetWithoutAManifestDoes) {
    write_parts({"xaa", "xab", "xac"});
    write_file(dir / "xae", "past a gap");

    EXPECT_EQ(join("xaa"), Outcome::Warned);

    EXPECT_EQ(window.lines.front(), "Recognised: " + (dir / "xaa") + " to " + (dir / "xac") +
                                        ", 3 parts (GNU split's names with the prefix x); no check file.");
    EXPECT_EQ(window.lines.back(),
              "Warning: " + (dir / "xae") + " was not joined: " + (dir / "xad") + " is missing before it.");
    EXPECT_EQ(read_file(dir / "out.mkv"), input);
}

TEST_F(ForeignJoin, DigestListsOfThePartsAndOfTheWholeFileCheckAsTheBytesPass) {
    write_movie();
    write_file(dir / "movie.mkv.sha256", digest_hex(DigestKind::Sha256, pieces[0]) + "  movie.mkv.001\n" +
                                             digest_hex(DigestKind::Sha256, pieces[1]) + " *movie.mkv.002\n" +
                                             digest_hex(DigestKind::Sha256, pieces[2]) + "  ./movie.mkv.003\n");
    write_file(dir / "MD5SUMS", digest_hex(DigestKind::Md5, input) + "  movie.mkv\n");

    EXPECT_EQ(join("movie.mkv.001"), Outcome::Finished);

    EXPECT_EQ(window.lines.front(), "Recognised: " + (dir / "movie.mkv.001") + " to " + (dir / "movie.mkv.003") +
                                        ", 3 parts (numbered parts); checked by " + (dir / "MD5SUMS") + " and " +
                                        (dir / "movie.mkv.sha256") + ".");
    EXPECT_EQ(read_file(dir / "out.mkv"), input);
}

TEST_F(ForeignJoin, AnSfvFileOfAnyNameThatListsThePartsChecksEach) {
    write_parts({"backup.001", "backup.002", "backup.003"});
    write_file(dir / "release.sfv", "; made elsewhere\r\nbackup.001 " + crc_hex(pieces[0]) + "\r\nbackup.002 " +
                                        crc_hex(pieces[1]) + "\r\nbackup.003 " + crc_hex(pieces[2]) + "\r\n");
    write_file(dir / "other.sfv", "unrelated.bin 00000000\r\n");

    EXPECT_EQ(join("backup.001", "backup.bin"), Outcome::Finished);
    EXPECT_EQ(window.lines.front(), "Recognised: " + (dir / "backup.001") + " to " + (dir / "backup.003") +
                                        ", 3 parts (numbered parts); checked by " + (dir / "release.sfv") + ".");
    EXPECT_EQ(read_file(dir / "backup.bin"), input);
}

TEST_F(ForeignJoin, RcloneChunksBesideTheirMetadataObject) {
    write_parts({"big.iso.rclone_chunk.001", "big.iso.rclone_chunk.002", "big.iso.rclone_chunk.003"});
    write_file(dir / "big.iso",
               R"({"ver":1,"size":5000,"nchunks":3,"md5":")" + digest_hex(DigestKind::Md5, input) + R"(","txn":"x1"})");

    EXPECT_EQ(join("big.iso", "joined.iso"), Outcome::Finished);
    EXPECT_EQ(window.lines.front(),
              "Recognised: " + (dir / "big.iso.rclone_chunk.001") + " to " + (dir / "big.iso.rclone_chunk.003") +
                  ", 3 parts (rclone's chunks of big.iso); " + "checked by " + (dir / "big.iso") + ".");
    EXPECT_EQ(read_file(dir / "joined.iso"), input);
}

// The rows of bad input: one clear line (the last but the lines of the output's removal), nothing
// reported as joined, no output left.
struct BadCase {
    const char* name;
    std::function<void(ForeignJoin&)> make;
    std::string given;
    std::string line; // the error line, with DIR for the folder
};

std::string with_folder(std::string line, const std::string& folder) {
    for (std::string::size_type at; (at = line.find("DIR/")) != std::string::npos;)
        line.replace(at, 4, folder);
    return line;
}

TEST_F(ForeignJoin, BadInputGivesOneClearLineAndNoOutput) {
    const std::string folder = dir / "";
    const std::vector<BadCase> cases = {
        {"a gap in the numbers that the check file lists",
         [](ForeignJoin& t) {
             t.write_movie();
             write_file(t.dir / "movie.sfv", "movie.mkv.001 " + crc_hex(t.pieces[0]) + "\nmovie.mkv.002 " +
                                                 crc_hex(t.pieces[1]) + "\nmovie.mkv.003 " + crc_hex(t.pieces[2]) +
                                                 "\n");
             fs::remove(t.dir / "movie.mkv.002");
         },
         "movie.mkv.001", "Error: Part 2 file does not exist: DIR/movie.mkv.002"},
        {"a .crc whose size disagrees",
         [](ForeignJoin& t) {
             t.write_movie();
             write_file(t.dir / "movie.mkv.CRC", "filename=movie.mkv\nsize=5001\ncrc32=" + crc_hex(t.input) + "\n");
         },
         "movie.mkv.001", "Error: The parts hold 5000 bytes, DIR/movie.mkv.CRC says 5001."},
        {"a .crc whose CRC disagrees",
         [](ForeignJoin& t) {
             t.write_movie();
             write_file(t.dir / "movie.mkv.crc", "filename=movie.mkv\nsize=5000\ncrc32=12345678\n");
         },
         "movie.mkv.001",
         "Error: The joined file does not match the CRC-32 that DIR/movie.mkv.crc records: a part is damaged or from "
         "another set."},
        {"a truncated .crc",
         [](ForeignJoin& t) {
             t.write_movie();
             write_file(t.dir / "movie.mkv.crc", "filename=movie.mkv\nsize=50");
         },
         "movie.mkv.001",
         "Error: DIR/movie.mkv.crc cannot be read as a check file: it has no crc32= line that holds a CRC-32."},
        {"a garbage .crc",
         [](ForeignJoin& t) {
             t.write_movie();
             write_file(t.dir / "movie.mkv.crc", pattern_bytes(300, 9));
         },
         "movie.mkv.001",
         "Error: DIR/movie.mkv.crc cannot be read as a check file: it has no size= line that holds a size."},
        {"a damaged part that the list of digests catches",
         [](ForeignJoin& t) {
             t.write_movie();
             write_file(t.dir / "movie.mkv.md5", digest_hex(DigestKind::Md5, t.pieces[0]) + "  movie.mkv.001\n" +
                                                     digest_hex(DigestKind::Md5, t.pieces[1]) + "  movie.mkv.002\n" +
                                                     digest_hex(DigestKind::Md5, t.pieces[2]) + "  movie.mkv.003\n");
             std::string damaged = t.pieces[1];
             damaged[100] ^= 1;
             write_file(t.dir / "movie.mkv.002", damaged);
         },
         "movie.mkv.003",
         "Error: Part 2 file is damaged or from another set: DIR/movie.mkv.002 does not match the MD5 digest that "
         "DIR/movie.mkv.md5 records."},
        {"a list with a relative path",
         [](ForeignJoin& t) {
             t.write_movie();
             write_file(t.dir / "movie.mkv.sha1", digest_hex(DigestKind::Sha1, t.pieces[0]) + "  movie.mkv.001\n" +
                                                      digest_hex(DigestKind::Sha1, "x") + "  ../x\n");
         },
         "movie.mkv.001",
         "Error: DIR/movie.mkv.sha1 names ../x, which is not a file in the set's folder: check files may name only the "
         "files beside them."},
        {"a list with an absolute path",
         [](ForeignJoin& t) {
             t.write_movie();
             write_file(t.dir / "movie.mkv.sha1", digest_hex(DigestKind::Sha1, "x") + "  /etc/passwd\n");
         },
         "movie.mkv.001",
         "Error: DIR/movie.mkv.sha1 names /etc/passwd, which is not a file in the set's folder: check files may name "
         "only the files beside them."},
        {"a check file that lists other names",
         [](ForeignJoin& t) {
             t.write_movie();
             write_file(t.dir / "movie.mkv.sfv", "other.001 00000000\nother.002 11111111\n");
         },
         "movie.mkv.001", "Error: DIR/movie.mkv.sfv lists other files, not the parts of this set."},
        {"a .001 that is also a name of Vorlith's set",
         [](ForeignJoin& t) {
             t.write_parts({"data.001", "data.002"});
             write_file(t.dir / "data.1", "vorlith's part 1");
         },
         "data.001",
         "Error: Two sets answer to DIR/data.001: DIR/data.1 ... and DIR/data.001 ...; move one of them "
         "into a folder of its own."},
        {"a count of chunks that the folder does not hold",
         [](ForeignJoin& t) {
             t.write_parts({"big.iso.rclone_chunk.001", "big.iso.rclone_chunk.002", "big.iso.rclone_chunk.003"});
             write_file(t.dir / "big.iso", R"({"ver":1,"size":5000,"nchunks":4})");
         },
         "big.iso.rclone_chunk.001", "Error: Part 4 file does not exist: DIR/big.iso.rclone_chunk.004"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir.path()))
            fs::remove_all(entry.path());
        window = RecordingWindow();
        c.make(*this);
        const Outcome outcome = join(c.given);
        EXPECT_EQ(outcome, Outcome::Stopped);
        const std::string line = with_folder(c.line, folder);
        EXPECT_NE(std::find(window.lines.begin(), window.lines.end(), line), window.lines.end())
            << ::testing::PrintToString(window.lines);
        for (const std::string& shown : window.lines)
            EXPECT_EQ(shown.rfind("Output file:", 0), std::string::npos) << shown;
        expect_no_output();
    }
}

TEST_F(ForeignJoin, LinesOfOtherFilesInAListAreLeftOutWithANote) {
    write_movie();
    write_file(dir / "SHA256SUMS", digest_hex(DigestKind::Sha256, "notes") + "  readme.txt\n" +
                                       digest_hex(DigestKind::Sha256, input) + "  movie.mkv\n");
    EXPECT_EQ(join("movie.mkv.001"), Outcome::Finished);
    EXPECT_EQ(window.lines[1],
              "Not used: the line of " + (dir / "SHA256SUMS") + " for readme.txt, which is not part of this set.");
    EXPECT_EQ(read_file(dir / "out.mkv"), input);
}

TEST_F(ForeignJoin, PartsPastTheListedOnesAreNotJoined) {
    write_movie();
    write_file(dir / "movie.mkv.sfv", "movie.mkv.001 " + crc_hex(pieces[0]) + "\nmovie.mkv.002 " + crc_hex(pieces[1]) +
                                          "\nmovie.mkv.003 " + crc_hex(pieces[2]) + "\n");
    write_file(dir / "movie.mkv.004", "a stray file");
    EXPECT_EQ(join("movie.mkv.001"), Outcome::Finished);
    EXPECT_EQ(window.lines.back(),
              "Not part of this set: " + (dir / "movie.mkv.004") + " (the check files list 3 parts).");
    EXPECT_EQ(read_file(dir / "out.mkv"), input);
}

TEST_F(ForeignJoin, ACheckFileThatCannotBeUsedIsSaidAndTheSetIsNotReportedAsChecked) {
    write_movie();
    write_file(dir / "movie.mkv.check", pattern_bytes(200, 5));
    EXPECT_EQ(join("movie.mkv.001"), Outcome::Warned);
    EXPECT_EQ(window.lines[0], "Recognised: " + (dir / "movie.mkv.001") + " to " + (dir / "movie.mkv.003") +
                                   ", 3 parts (numbered parts); no check file.");
    EXPECT_EQ(window.lines[1], "Not used: " + (dir / "movie.mkv.check") +
                                   ": the layout of this kind of check file is not published, so it cannot be read.");
    EXPECT_EQ(window.lines.back(), "Warning: The set was not checked: none of its check files could be used.");
}

TEST_F(ForeignJoin, ADigestThatThisBuildCannotComputeIsSaid) {
    write_movie();
    write_file(dir / "movie.mkv.b2", "BLAKE2b (movie.mkv) = " + std::string(128, '0') + "\n");
    const Outcome outcome = join("movie.mkv.001");
#ifdef _WIN32
    EXPECT_EQ(outcome, Outcome::Warned);
    EXPECT_EQ(window.lines[1],
              "Not used: the BLAKE2b digests of " + (dir / "movie.mkv.b2") + ": this build cannot compute them.");
    EXPECT_EQ(window.lines.back(), "Warning: The set was not checked: none of its check files could be used.");
    EXPECT_EQ(read_file(dir / "out.mkv"), input);
#else
    // Here libcrypto computes it, and the wrong digest stops the join.
    EXPECT_EQ(outcome, Outcome::Stopped);
    EXPECT_EQ(window.lines[window.lines.size() - 2], "Error: The joined file does not match the BLAKE2b digest that " +
                                                         (dir / "movie.mkv.b2") +
                                                         " records: a part is damaged or from another set.");
    expect_no_output();
#endif
}

TEST_F(ForeignJoin, AnOutputNamedLikeAPartOrACheckFileIsRefused) {
    write_movie();
    write_file(dir / "movie.mkv.crc", "filename=movie.mkv\nsize=5000\ncrc32=" + crc_hex(input) + "\n");
    for (const char* output : {"movie.mkv.002", "movie.mkv.004", "movie.mkv.crc"}) {
        EXPECT_EQ(join("movie.mkv.001", output), Outcome::Stopped);
        EXPECT_EQ(window.lines.back(), "Error: Output file is one of the part files.") << output;
    }
    EXPECT_EQ(read_file(dir / "movie.mkv.002"), pieces[1]);
    EXPECT_FALSE(fs::exists(dir / "movie.mkv.004"));
}

// As for a set of Vorlith's: an existing output is replaced only after Yes, and a folder is refused.
TEST_F(ForeignJoin, AnExistingOutputIsReplacedOnlyAfterYesAndAFolderIsRefused) {
    write_movie();
    write_file(dir / "out.mkv", "precious");
    EXPECT_EQ(join("movie.mkv.001"), Outcome::Stopped);
    EXPECT_EQ(window.events.back(), "line: Kept the existing output file: " + (dir / "out.mkv"));
    EXPECT_EQ(read_file(dir / "out.mkv"), "precious");

    window = RecordingWindow();
    window.yes_no = {true};
    EXPECT_EQ(join("movie.mkv.001"), Outcome::Finished);
    EXPECT_EQ(read_file(dir / "out.mkv"), input);

    fs::create_directory(dir / "outdir");
    window = RecordingWindow();
    EXPECT_EQ(join("movie.mkv.001", "outdir"), Outcome::Stopped);
    EXPECT_EQ(window.lines.back(), "Error: Output file is a folder; give the name of a file in it.");
    EXPECT_TRUE(fs::is_empty(dir / "outdir"));
}

TEST_F(ForeignJoin, VerifySaysWhatItRecognisedAndWhetherTheSetIsWhole) {
    write_movie();
    write_file(dir / "movie.mkv.crc", "filename=movie.mkv\nsize=5000\ncrc32=" + crc_hex(input) + "\n");
    EXPECT_EQ(run_verify(window, dir / "movie.mkv.003"), Outcome::Finished);
    EXPECT_EQ(window.lines,
              (Lines{"Recognised: " + (dir / "movie.mkv.001") + " to " + (dir / "movie.mkv.003") +
                         ", 3 parts (numbered parts); checked by " + (dir / "movie.mkv.crc") + ".",
                     "OK: " + (dir / "movie.mkv.001"), "OK: " + (dir / "movie.mkv.002"),
                     "OK: " + (dir / "movie.mkv.003"), "The set is whole: 3 parts, 5000 bytes of movie.mkv."}));

    write_file(dir / "movie.mkv.002", pattern_bytes(2048, 7));
    EXPECT_EQ(run_verify(window, dir / "movie.mkv.003"), Outcome::Stopped);
    EXPECT_EQ(window.lines.back(), "The set is not whole.");

    fs::remove(dir / "movie.mkv.crc");
    EXPECT_EQ(run_verify(window, dir / "movie.mkv.003"), Outcome::Stopped);
    EXPECT_EQ(window.lines.back(), "The set cannot be checked: it has no check file that can be used.");
}

} // namespace
} // namespace vorlith::testing

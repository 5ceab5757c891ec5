#include "core/recovery/par2_reader.h"

#include "core/files/random_access_file.h"
#include "core/recovery/recovery_error.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace vorlith {

namespace {

constexpr char kMagic[8] = {'P', 'A', 'R', '2', '\0', 'P', 'K', 'T'};
// The largest packet other than a recovery slice that a set within the format's limits needs: the
// slice checksums of a file of 32768 slices, or a Main packet listing 32768 files.
constexpr std::uint64_t kLargestCriticalPacket = kPar2HeaderSize + 16 + 20 * std::uint64_t{kPar2MaxInputSlices};
constexpr std::size_t kReadPiece = std::size_t{1} << 20;
// How much of a file's length its packets' MD5s may read before the rest of it is left out: each
// byte about once, and twice where damage makes the scan look again behind a packet that failed.
// Packets that claim to reach far beyond their neighbours cannot make a scan read a file over and
// over.
constexpr std::uint64_t kHashingPerByte = 2;

struct Packet {
    Par2PacketType type = Par2PacketType::Other;
    Md5Digest set_id{};
    std::string body;                             // not kept for recovery slices
    std::uint32_t exponent = 0;                   // recovery slices: their exponent,
    std::uint64_t data_offset = 0, data_size = 0; // and where their data is
};

// What a scan of one file met besides its sound packets.
struct ScanDamage {
    int damaged = 0;
    bool cut_short = false;
    bool given_up = false; // the rest of the file was left out: its packets cost too much to check
};

// Scans one file for packets whose header is sound and whose MD5 matches, and hands each to a
// visitor, which may end the scan. Reads the file in pieces; what it keeps of a packet is its body,
// of at most kLargestCriticalPacket bytes, and only while the visitor looks at it.
class PacketScanner {
public:
    explicit PacketScanner(const std::string& name) : file_(RandomAccessFile::open_read(name)), size_(file_.size()) {}

    // scan: calls visit(packet) for every packet, until it gives false. With `only_main`, other
    // packets are passed over by their length without their MD5 being checked (a search for the
    // set's Main packet reads little more than headers).
    ScanDamage scan(const std::function<bool(const Packet&)>& visit, bool only_main = false) {
        ScanDamage damage;
        for (std::uint64_t at = 0; at + kPar2HeaderSize <= size_;) {
            char header[kPar2HeaderSize];
            file_.read_at(at, header, sizeof header);
            if (std::memcmp(header, kMagic, sizeof kMagic) != 0) {
                at = next_magic(at + 1);
                continue;
            }
            const std::uint64_t length = get_le(header + 8, 8);
            const Par2PacketType type = par2_packet_type(header + 48);
            if (!length_fits(length, type, at, damage)) {
                at = next_magic(at + 1);
                continue;
            }
            if (only_main && type != Par2PacketType::Main) {
                at += length;
                continue;
            }
            if (hashed_ > kHashingPerByte * size_ + kReadPiece) {
                damage.given_up = true;
                break;
            }
            hashed_ += length;
            std::optional<Packet> packet = read_checked(at, length, header);
            if (!packet) {
                ++damage.damaged;
                at = next_magic(at + 1);
                continue;
            }
            if (!visit(*packet))
                break;
            at += length;
        }
        return damage;
    }

private:
    // length_fits: true when a packet of `length` bytes at `at` fits its file and its kind; a
    // recovery slice that runs past the end is the mark of a file cut short, anything else damage.
    bool length_fits(std::uint64_t length, Par2PacketType type, std::uint64_t at, ScanDamage& damage) const {
        if (length >= kPar2HeaderSize && length % 4 == 0 && length <= size_ - at &&
            (type == Par2PacketType::RecoverySlice || length <= kLargestCriticalPacket))
            return true;
        if (length > size_ - at && type == Par2PacketType::RecoverySlice)
            damage.cut_short = true;
        else
            ++damage.damaged;
        return false;
    }

    // The packet at `at` whose MD5 matches, its body read unless it is a recovery slice.
    std::optional<Packet> read_checked(std::uint64_t at, std::uint64_t length, const char* header) {
        Packet packet;
        packet.type = par2_packet_type(header + 48);
        std::memcpy(packet.set_id.data(), header + 32, 16);
        Md5 md5;
        md5.update(header + 32, 32);
        const std::uint64_t body_size = length - kPar2HeaderSize;
        if (packet.type == Par2PacketType::RecoverySlice) {
            if (body_size < 4 || !hash_recovery_data(at + kPar2HeaderSize, body_size, md5, packet))
                return std::nullopt;
        } else {
            packet.body.resize(static_cast<std::size_t>(body_size));
            if (file_.read_at(at + kPar2HeaderSize, packet.body.data(), packet.body.size()) != packet.body.size())
                return std::nullopt;
            md5.update(packet.body.data(), packet.body.size());
        }
        Md5Digest stored;
        std::memcpy(stored.data(), header + 16, 16);
        if (md5.finish() != stored)
            return std::nullopt;
        return packet;
    }

    // A recovery slice's exponent and data, its data only passed through the MD5 a piece at a time.
    bool hash_recovery_data(std::uint64_t body_at, std::uint64_t body_size, Md5& md5, Packet& packet) {
        piece_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(body_size, kReadPiece)));
        for (std::uint64_t done = 0; done < body_size;) {
            const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(piece_.size(), body_size - done));
            if (file_.read_at(body_at + done, piece_.data(), want) != want)
                return false;
            if (done == 0)
                packet.exponent = static_cast<std::uint32_t>(get_le(piece_.data(), 4));
            md5.update(piece_.data(), want);
            done += want;
        }
        packet.data_offset = body_at + 4;
        packet.data_size = body_size - 4;
        return true;
    }

    // Where the next packet's magic starts at or after `from`: the file's size when none does. The
    // piece read last is searched again before the file is read, so that a file full of magics
    // costs one read of each piece, not one for each magic.
    std::uint64_t next_magic(std::uint64_t from) {
        for (std::uint64_t at = from; at + sizeof kMagic <= size_;) {
            if (at < window_at_ || at + sizeof kMagic > window_at_ + window_.size()) {
                window_.resize(
                    static_cast<std::size_t>(std::min<std::uint64_t>(kReadPiece + sizeof kMagic, size_ - at)));
                window_.resize(file_.read_at(at, window_.data(), window_.size()));
                window_at_ = at;
                if (window_.size() < sizeof kMagic)
                    break;
            }
            const std::size_t found = std::string_view(window_).find(std::string_view(kMagic, sizeof kMagic),
                                                                     static_cast<std::size_t>(at - window_at_));
            if (found != std::string_view::npos)
                return window_at_ + found;
            // Pieces overlap by the magic's length, so that one across a boundary is found.
            at = window_at_ + window_.size() - sizeof kMagic + 1;
        }
        return size_;
    }

    RandomAccessFile file_;
    std::uint64_t size_;
    std::uint64_t hashed_ = 0;    // bytes of this file read into packets' MD5s so far
    std::string window_;          // the piece searched for the next magic, kept between searches ...
    std::uint64_t window_at_ = 0; // ... and where it starts
    std::vector<char> piece_;     // a piece of a recovery slice's data
};

std::string base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Md5Digest digest_at(const std::string& body, std::size_t offset) {
    Md5Digest digest;
    std::memcpy(digest.data(), body.data() + offset, 16);
    return digest;
}

struct MainPacket {
    Md5Digest set_id{};
    std::uint64_t slice_size = 0;
    std::vector<Md5Digest> ids; // of the files whose slices are recovered, in the order of their slices
};

// parse_main: a Main packet's slice size (not 0, a multiple of 4) and File IDs (at most the format's
// number of input slices, none twice); nothing when it is not one.
std::optional<MainPacket> parse_main(const Packet& packet) {
    const std::string& body = packet.body;
    if (body.size() < 12 || (body.size() - 12) % 16 != 0)
        return std::nullopt;
    MainPacket main;
    main.set_id = packet.set_id;
    main.slice_size = get_le(body.data(), 8);
    const std::uint64_t count = get_le(body.data() + 8, 4);
    if (main.slice_size == 0 || main.slice_size % 4 != 0 || count > (body.size() - 12) / 16 ||
        count > kPar2MaxInputSlices)
        return std::nullopt;
    for (std::uint64_t i = 0; i < count; ++i)
        main.ids.push_back(digest_at(body, static_cast<std::size_t>(12 + 16 * i)));
    std::vector<Md5Digest> sorted = main.ids;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return std::nullopt;
    return main;
}

// parse_description: a File Description whose ID is its own (the MD5 of its first 16 KiB's MD5,
// its length and its full name). A name longer than any that a part of a set can have is kept
// only in part, marked as cut, so that no description holds more than kLongestKeptName bytes.
std::optional<Par2File> parse_description(const std::string& body) {
    if (body.size() < 56)
        return std::nullopt;
    Par2File file;
    file.id = digest_at(body, 0);
    file.md5 = digest_at(body, 16);
    file.md5_16k = digest_at(body, 32);
    file.size = get_le(body.data() + 48, 8);
    const std::size_t end = body.find('\0', 56);
    file.name = body.substr(56, end == std::string::npos ? std::string::npos : end - 56);
    if (par2_file_id(file.md5_16k, file.size, file.name) != file.id)
        return std::nullopt;
    if (file.name.size() > kLongestKeptName)
        file.name = file.name.substr(0, kLongestKeptName) + "...";
    return file;
}

// find_main: the set of the first valid Main packet in `files`, in their order.
MainPacket find_main(const std::vector<std::string>& files) {
    std::optional<MainPacket> main;
    for (const std::string& name : files) {
        PacketScanner(name).scan(
            [&](const Packet& packet) {
                main = parse_main(packet);
                return !main;
            },
            true);
        if (main)
            return *main;
    }
    throw RecoveryError("The recovery data holds no valid description of a set.");
}

// What the packets of one set hold, as far as its Main packet asks for them: one description and
// one list of slice checksums for each of its files (at most as many slices in all as the format
// allows), and one recovery slice for each exponent.
class SetCollector {
public:
    explicit SetCollector(const MainPacket& main) : main_(main), wanted_(main.ids.begin(), main.ids.end()) {}

    // collect: the packets of one file; a line for what was left out of it.
    void collect(const std::string& name, std::vector<Par2RecoverySlice>& recovery, std::vector<std::string>& notes) {
        int foreign = 0, left_out = 0;
        const ScanDamage damage = PacketScanner(name).scan([&](const Packet& packet) {
            if (packet.set_id != main_.set_id)
                ++foreign;
            else if (!take(packet, name, recovery))
                ++left_out;
            return true;
        });
        const std::string shown = base_name(name);
        if (foreign > 0)
            notes.push_back(shown + " holds recovery data of another set; it was left out.");
        if (damage.cut_short)
            notes.push_back(shown + " is cut short; its last recovery slice was left out.");
        if (damage.damaged > 0 || left_out > 0)
            notes.push_back(shown + " is damaged: " + std::to_string(damage.damaged + left_out) +
                            " of its packets were left out.");
        if (damage.given_up)
            notes.push_back(shown + " is damaged: the rest of it was left out.");
    }

    // describe: the set's description, its files in the order of the Main packet. RecoveryError
    // when a file of the set is not described in full.
    Par2Description describe() const {
        Par2Description description;
        description.slice_size = main_.slice_size;
        description.set_id = main_.set_id;
        std::uint64_t slices = 0;
        for (const Md5Digest& id : main_.ids) {
            const auto file = descriptions_.find(id);
            const auto checks = checksums_.find(id);
            if (file == descriptions_.end() || checks == checksums_.end())
                throw RecoveryError("The recovery data does not describe every file of its set.");
            const std::uint64_t count = (checks->second.size() - 16) / 20;
            slices += count;
            if (count != par2_slice_count(file->second.size, main_.slice_size) || slices > kPar2MaxInputSlices)
                throw RecoveryError("The recovery data does not describe every file of its set.");
            description.files.push_back(with_slices(file->second, checks->second));
        }
        return description;
    }

private:
    // take: keeps a packet of the set when the set asks for it; false for one that is damaged or
    // would pass the format's limits (a duplicate is no damage: every volume repeats the set's
    // description).
    bool take(const Packet& packet, const std::string& file, std::vector<Par2RecoverySlice>& recovery) {
        switch (packet.type) {
        case Par2PacketType::FileDescription:
            return take_description(packet.body);
        case Par2PacketType::SliceChecksum:
            return take_checksums(packet.body);
        case Par2PacketType::RecoverySlice:
            if (packet.data_size != main_.slice_size || packet.exponent >= kPar2MaxRecoverySlices)
                return false;
            if (exponents_.insert(packet.exponent).second)
                recovery.push_back({packet.exponent, file, packet.data_offset});
            return true;
        default:
            return true;
        }
    }

    bool take_description(const std::string& body) {
        if (body.size() < 16 || !wanted_.count(digest_at(body, 0)) || descriptions_.count(digest_at(body, 0)))
            return true;
        auto file = parse_description(body);
        if (!file)
            return false;
        descriptions_.emplace(file->id, std::move(*file));
        return true;
    }

    bool take_checksums(const std::string& body) {
        if (body.size() < 16 || (body.size() - 16) % 20 != 0)
            return false;
        const Md5Digest id = digest_at(body, 0);
        if (!wanted_.count(id) || checksums_.count(id))
            return true;
        const std::uint64_t entries = (body.size() - 16) / 20;
        if (checksum_entries_ + entries > kPar2MaxInputSlices)
            return false;
        checksum_entries_ += entries;
        checksums_.emplace(id, body);
        return true;
    }

    static Par2File with_slices(Par2File file, const std::string& checks) {
        for (std::size_t at = 16; at + 20 <= checks.size(); at += 20)
            file.slices.push_back(
                {digest_at(checks, at), static_cast<std::uint32_t>(get_le(checks.data() + at + 16, 4))});
        return file;
    }

    const MainPacket& main_;
    std::set<Md5Digest> wanted_;
    std::map<Md5Digest, Par2File> descriptions_;
    std::map<Md5Digest, std::string> checksums_;
    std::uint64_t checksum_entries_ = 0;
    std::set<std::uint32_t> exponents_;
};

} // namespace

bool par2_name_is_plain(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
    });
}

std::optional<Md5Digest> par2_first_set_id(const std::string& name) {
    RandomAccessFile file = RandomAccessFile::open_read(name);
    char header[kPar2HeaderSize];
    if (file.read_at(0, header, sizeof header) != sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    Md5Digest id;
    std::memcpy(id.data(), header + 32, 16);
    return id;
}

Par2Set read_par2_set(const std::vector<std::string>& files) {
    const MainPacket main = find_main(files);
    SetCollector collector(main);
    Par2Set set;
    for (const std::string& name : files)
        collector.collect(name, set.recovery, set.notes);
    set.description = collector.describe();
    std::sort(set.recovery.begin(), set.recovery.end(),
              [](const Par2RecoverySlice& a, const Par2RecoverySlice& b) { return a.exponent < b.exponent; });
    return set;
}

} // namespace vorlith

#include "core/recovery/par2_reader.h"

#include "core/files/random_access_file.h"
#include "core/recovery/recovery_error.h"

#include <algorithm>
#include <cstring>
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

struct Packet {
    Par2PacketType type = Par2PacketType::Other;
    Md5Digest set_id{};
    std::string body;                             // not kept for recovery slices
    std::uint32_t exponent = 0;                   // recovery slices: their exponent,
    std::uint64_t data_offset = 0, data_size = 0; // and where their data is
};

struct FileScan {
    std::vector<Packet> packets;
    int damaged = 0;
    bool cut_short = false;
};

// Scans one file for packets whose header and MD5 are valid.
class PacketScanner {
public:
    explicit PacketScanner(const std::string& name) : file_(RandomAccessFile::open_read(name)), size_(file_.size()) {}

    FileScan scan() {
        FileScan result;
        std::uint64_t at = 0;
        while (at + kPar2HeaderSize <= size_) {
            char header[kPar2HeaderSize];
            file_.read_at(at, header, sizeof header);
            if (std::memcmp(header, kMagic, sizeof kMagic) != 0) {
                at = next_magic(at + 1);
                continue;
            }
            const std::uint64_t length = get_le(header + 8, 8);
            const Par2PacketType type = par2_packet_type(header + 48);
            if (length < kPar2HeaderSize || length % 4 != 0 || length > size_ - at) {
                if (length > size_ - at && type == Par2PacketType::RecoverySlice)
                    result.cut_short = true;
                else
                    ++result.damaged;
                at = next_magic(at + 1);
                continue;
            }
            if (type != Par2PacketType::RecoverySlice && length > kLargestCriticalPacket) {
                ++result.damaged;
                at = next_magic(at + 1);
                continue;
            }
            std::optional<Packet> packet = read_checked(at, length, header);
            if (!packet) {
                ++result.damaged;
                at = next_magic(at + 1);
                continue;
            }
            result.packets.push_back(std::move(*packet));
            at += length;
        }
        return result;
    }

private:
    // The packet at `at` whose MD5 matches, its body read unless it is a recovery slice.
    std::optional<Packet> read_checked(std::uint64_t at, std::uint64_t length, const char* header) {
        Packet packet;
        packet.type = par2_packet_type(header + 48);
        std::memcpy(packet.set_id.data(), header + 32, 16);
        Md5 md5;
        md5.update(header + 32, 32);
        const std::uint64_t body_size = length - kPar2HeaderSize;
        if (packet.type == Par2PacketType::RecoverySlice) {
            if (body_size < 4)
                return std::nullopt;
            std::vector<char> piece(static_cast<std::size_t>(std::min<std::uint64_t>(body_size, kReadPiece)));
            for (std::uint64_t done = 0; done < body_size;) {
                const std::size_t want =
                    static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), body_size - done));
                if (file_.read_at(at + kPar2HeaderSize + done, piece.data(), want) != want)
                    return std::nullopt;
                if (done == 0)
                    packet.exponent = static_cast<std::uint32_t>(get_le(piece.data(), 4));
                md5.update(piece.data(), want);
                done += want;
            }
            packet.data_offset = at + kPar2HeaderSize + 4;
            packet.data_size = body_size - 4;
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

    // Where the next packet's magic starts at or after `from`: the file's size when none does.
    std::uint64_t next_magic(std::uint64_t from) {
        // Pieces that overlap by the magic's length, so that one across a boundary is found.
        for (std::uint64_t at = from; at + sizeof kMagic <= size_; at += kReadPiece) {
            window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kReadPiece + sizeof kMagic, size_ - at)));
            const std::size_t got = file_.read_at(at, window_.data(), window_.size());
            const std::size_t found =
                std::string_view(window_.data(), got).find(std::string_view(kMagic, sizeof kMagic));
            if (found != std::string_view::npos)
                return at + found;
        }
        return size_;
    }

    RandomAccessFile file_;
    std::uint64_t size_;
    std::string window_; // the piece searched for the next magic, kept between searches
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
    std::uint64_t slice_size = 0;
    std::vector<Md5Digest> ids; // of the files whose slices are recovered
};

std::optional<MainPacket> parse_main(const std::string& body) {
    if (body.size() < 12 || (body.size() - 12) % 16 != 0)
        return std::nullopt;
    MainPacket main;
    main.slice_size = get_le(body.data(), 8);
    const std::uint64_t count = get_le(body.data() + 8, 4);
    if (main.slice_size == 0 || main.slice_size % 4 != 0 || count > (body.size() - 12) / 16 ||
        count > kPar2MaxInputSlices)
        return std::nullopt;
    for (std::uint64_t i = 0; i < count; ++i)
        main.ids.push_back(digest_at(body, static_cast<std::size_t>(12 + 16 * i)));
    return main;
}

std::optional<Par2File> parse_description(const std::string& body) {
    if (body.size() < 56)
        return std::nullopt;
    Par2File file;
    file.id = digest_at(body, 0);
    file.md5 = digest_at(body, 16);
    file.md5_16k = digest_at(body, 32);
    file.size = get_le(body.data() + 48, 8);
    const std::string stored = body.substr(56);
    file.name = stored.substr(0, stored.find('\0'));
    if (par2_file_id(file.md5_16k, file.size, file.name) != file.id)
        return std::nullopt;
    return file;
}

} // namespace

bool par2_name_is_plain(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
    });
}

Par2Set read_par2_set(const std::vector<std::string>& files) {
    std::vector<std::pair<std::string, FileScan>> scans;
    for (const std::string& name : files)
        scans.emplace_back(name, PacketScanner(name).scan());

    std::optional<Md5Digest> set_id;
    std::optional<MainPacket> main;
    for (const auto& [name, scan] : scans)
        for (const Packet& packet : scan.packets)
            if (!main && packet.type == Par2PacketType::Main && (main = parse_main(packet.body)))
                set_id = packet.set_id;
    if (!main)
        throw RecoveryError("The recovery data holds no valid description of a set.");

    Par2Set set;
    std::map<Md5Digest, Par2File> descriptions;
    std::map<Md5Digest, std::string> checksums;
    std::set<std::uint32_t> exponents;
    for (const auto& [name, scan] : scans) {
        int foreign = 0, wrong_size = 0;
        for (const Packet& packet : scan.packets) {
            if (packet.set_id != *set_id) {
                ++foreign;
                continue;
            }
            if (packet.type == Par2PacketType::FileDescription) {
                if (auto file = parse_description(packet.body))
                    descriptions.emplace(file->id, std::move(*file));
            } else if (packet.type == Par2PacketType::SliceChecksum && packet.body.size() >= 16 &&
                       (packet.body.size() - 16) % 20 == 0) {
                checksums.emplace(digest_at(packet.body, 0), packet.body);
            } else if (packet.type == Par2PacketType::RecoverySlice) {
                if (packet.data_size != main->slice_size || packet.exponent >= kPar2MaxRecoverySlices)
                    ++wrong_size;
                else if (exponents.insert(packet.exponent).second)
                    set.recovery.push_back({packet.exponent, name, packet.data_offset});
            }
        }
        const std::string shown = base_name(name);
        if (foreign > 0)
            set.notes.push_back(shown + " holds recovery data of another set; it was left out.");
        if (scan.cut_short)
            set.notes.push_back(shown + " is cut short; its last recovery slice was left out.");
        if (scan.damaged > 0 || wrong_size > 0)
            set.notes.push_back(shown + " is damaged: " + std::to_string(scan.damaged + wrong_size) +
                                " of its packets were left out.");
    }

    set.description.slice_size = main->slice_size;
    set.description.set_id = *set_id;
    std::uint64_t slices = 0;
    for (const Md5Digest& id : main->ids) {
        const auto description = descriptions.find(id);
        const auto checks = checksums.find(id);
        if (description == descriptions.end() || checks == checksums.end())
            throw RecoveryError("The recovery data does not describe every file of its set.");
        Par2File file = description->second;
        const std::uint64_t count = par2_slice_count(file.size, main->slice_size);
        slices += count;
        if (slices > kPar2MaxInputSlices || count != (checks->second.size() - 16) / 20)
            throw RecoveryError("The recovery data does not describe every file of its set.");
        for (std::uint64_t s = 0; s < count; ++s) {
            const std::size_t at = static_cast<std::size_t>(16 + 20 * s);
            file.slices.push_back({digest_at(checks->second, at),
                                   static_cast<std::uint32_t>(get_le(checks->second.data() + at + 16, 4))});
        }
        set.description.files.push_back(std::move(file));
    }
    std::sort(set.recovery.begin(), set.recovery.end(),
              [](const Par2RecoverySlice& a, const Par2RecoverySlice& b) { return a.exponent < b.exponent; });
    return set;
}

} // namespace vorlith

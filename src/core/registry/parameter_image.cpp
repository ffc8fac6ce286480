// PTT parameter file (.ppf), the fields this system reads. Integers big-endian in the file.
//
//   offset  size
//      0    text   "Setwright .ppf Export" NUL
//    128    10     CTN text, NUL-terminated
//    138    text   PTT ID in decimal, NUL-terminated
//    227    4      hex ID  xxxxHHHH HHHHHHHH HHHHHHHH HHHHHHHH   (top 4 bits ignored)
//    240    12x48  schedule records, record r at 240 + 48r:
//                    +0   ASUUNNNN   A anchored, S second flag, U intervalUnit, N next
//                    +2   days (16)
//                    +4   cycleDays, +5 unused
//                    +6, +12, +18  windows: day, unused, start minutes (16), hours (16)
//                    +24  second window set, 20 bytes, kept as it is
//                    +44, +45, +46 window intervals
//    917    1      TFFFFFFF   T Type 2 flag, F 7-bit field
//    918    2      seed (16), 0 = no encryption
//    946    1      abcdeGGG   five flags and a 3-bit field
//
// Host form: the 16-bit values in host order and each bit field moved to the low end, first
// field lowest (ASUUNNNN -> NNNNUUSA, TFFFFFFF -> FFFFFFFT, abcdeGGG -> GGGedcba).

#include "core/registry/parameter_image.h"

#include <cerrno>
#include <cstring>

#include "core/posix/regular_file_reader.h"

namespace tessel {
namespace {

// Big-endian in the file, host order after.
void BigEndianToHost(PttParameterImage& image, std::size_t offset) {
    const auto value = static_cast<std::uint16_t>((image[offset] << 8) | image[offset + 1]);
    std::memcpy(&image[offset], &value, sizeof value);
}

std::uint8_t ScheduleHeadToHost(std::uint8_t b) {
    const unsigned anchored = (b >> 7) & 1u;
    const unsigned second = (b >> 6) & 1u;
    const unsigned unit = (b >> 4) & 3u;
    const unsigned next = b & 15u;
    return static_cast<std::uint8_t>(anchored | (second << 1) | (unit << 2) | (next << 4));
}

std::uint8_t EncryptionByteToHost(std::uint8_t b) {
    return static_cast<std::uint8_t>(((b >> 7) & 1u) | ((b & 0x7Fu) << 1));
}

std::uint8_t BitFieldByteToHost(std::uint8_t b) {
    unsigned out = 0;
    for (unsigned i = 0; i < 5; ++i) out |= ((b >> (7 - i)) & 1u) << i;
    return static_cast<std::uint8_t>(out | ((b & 7u) << 5));
}

}  // namespace

std::optional<PttParameterImage> ReadParameterFile(const std::filesystem::path& path, std::string* problem) {
    RegularFileRead read = ReadRegularFile(path, kParameterImageSize, LimitRule::Prefix);
    if (read.outcome != RegularFileRead::Outcome::Read) {
        if (problem != nullptr) {
            *problem = read.outcome == RegularFileRead::Outcome::Missing ? std::strerror(ENOENT) : read.problem;
        }
        return std::nullopt;
    }
    PttParameterImage image{};
    std::memcpy(image.data(), read.bytes.data(), read.bytes.size());
    return image;
}

void ConvertToHostForm(PttParameterImage& image) {
    static constexpr std::size_t kWordsInRecord[] = {2, 8, 10, 14, 16, 20, 22};
    for (std::size_t r = 0; r < ppf::kScheduleRecords; ++r) {
        const std::size_t base = ppf::kScheduleOffset + r * ppf::kScheduleRecordSize;
        image[base] = ScheduleHeadToHost(image[base]);
        for (const std::size_t at : kWordsInRecord) BigEndianToHost(image, base + at);
    }
    image[ppf::kEncryptionOffset] = EncryptionByteToHost(image[ppf::kEncryptionOffset]);
    BigEndianToHost(image, ppf::kSeedOffset);
    image[ppf::kBitFieldOffset] = BitFieldByteToHost(image[ppf::kBitFieldOffset]);
}

std::string ImageText(const PttParameterImage& image, std::size_t offset) {
    if (offset >= image.size()) return {};
    const auto* begin = reinterpret_cast<const char*>(image.data()) + offset;
    const std::size_t room = image.size() - offset;
    return std::string(begin, ::strnlen(begin, room));
}

bool HasPpfSignature(const PttParameterImage& image) {
    return ImageText(image, ppf::kSignatureOffset) == ppf::kSignature;
}

std::uint32_t ImageHexId(const PttParameterImage& image) {
    const std::size_t at = ppf::kHexIdOffset;
    return ((std::uint32_t{image[at]} & 0x0Fu) << 24) | (std::uint32_t{image[at + 1]} << 16) |
           (std::uint32_t{image[at + 2]} << 8) | image[at + 3];
}

std::uint16_t ImageSeed(const PttParameterImage& image) {
    std::uint16_t seed = 0;
    std::memcpy(&seed, &image[ppf::kSeedOffset], sizeof seed);
    return seed;
}

std::uint16_t ImageEncryptionType(const PttParameterImage& image) {
    if (ImageSeed(image) == 0) return 0;
    // Host form: the Type 2 flag is bit 0 of byte 917.
    return (image[ppf::kEncryptionOffset] & 0x01u) != 0 ? 2 : 1;
}

}  // namespace tessel

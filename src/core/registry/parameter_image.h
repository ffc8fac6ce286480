#pragma once
// The PTT parameter image: the first 1176 bytes of a .ppf file. In the file, integers are
// big-endian and bit fields fill bytes from the top bit down; the host form that the rest of
// the system reads has the 16-bit values in host order and the bit fields from the low end.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tessel {

inline constexpr std::size_t kParameterImageSize = 1176;
using PttParameterImage = std::array<std::uint8_t, kParameterImageSize>;

namespace ppf {
inline constexpr std::size_t kSignatureOffset = 0;
inline constexpr std::size_t kCtnOffset = 128;
inline constexpr std::size_t kPttIdOffset = 138;
inline constexpr std::size_t kHexIdOffset = 227;
inline constexpr std::size_t kScheduleOffset = 240;
inline constexpr std::size_t kScheduleRecordSize = 48;
inline constexpr std::size_t kScheduleRecords = 12;
inline constexpr std::size_t kEncryptionOffset = 917;
inline constexpr std::size_t kSeedOffset = 918;
inline constexpr std::size_t kBitFieldOffset = 946;
inline constexpr std::size_t kFixIntervalOffset = kScheduleOffset + 44;  // record 0, window 0 interval
inline constexpr const char* kSignature = "Setwright .ppf Export";
}  // namespace ppf

// Up to 1176 bytes from the start of the file, in file form; bytes the file does not reach are
// zero. Empty when it cannot be read or is no regular file (a FIFO or a device is refused, not
// waited on); `problem`, when given, then says why ("Permission denied", "not a regular file (a
// FIFO)", ...).
std::optional<PttParameterImage> ReadParameterFile(const std::filesystem::path& path, std::string* problem = nullptr);

// File form to host form, in place; applied exactly once per image.
void ConvertToHostForm(PttParameterImage& image);

// The NUL-terminated text at `offset` (ending at the image's end at the latest).
std::string ImageText(const PttParameterImage& image, std::size_t offset);

// The configuration utility's export signature, compared up to the first NUL.
bool HasPpfSignature(const PttParameterImage& image);

// Values of a host-form image, as the registry reads them: the 28-bit hex ID, the seed, and the
// encryption type (0 None when the seed is 0, else 2 when the Type 2 flag is set, else 1).
std::uint32_t ImageHexId(const PttParameterImage& image);
std::uint16_t ImageSeed(const PttParameterImage& image);
std::uint16_t ImageEncryptionType(const PttParameterImage& image);

}  // namespace tessel

/*
 * Tests how a PTT parameter image is read from a .ppf file and brought into host form.
 * ConvertToHostForm works in place. It rearranges the bit-field bytes at fixed offsets and swaps
 * big-endian 16-bit words, leaving every other byte as it is. ReadParameterFile reads at most
 * kParameterImageSize bytes and zero-fills the rest. HasPpfSignature and ImageText read
 * NUL-terminated text out of the image.
 */
#include "core/registry/parameter_image.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ppf_builder.h"
#include "support/temp_dir.h"

namespace tessel {
namespace {

using test::PpfBuilder;

// Reads the two bytes at `at` through memcpy in native byte order. After conversion, the file's
// big-endian word must read back as its value on any host.
std::uint16_t HostWord(const PttParameterImage& image, std::size_t at) {
    std::uint16_t v = 0;
    std::memcpy(&v, &image[at], sizeof v);
    return v;
}

// Each case places a single byte at `offset` in an otherwise zero image. In host form the fields
// of a byte appear in reverse order, and each field keeps its own bit order. Take 0x9B (anchored
// 1, second flag 0, unit 01, next 1011): it becomes 1011 01 0 1, which is 0xB5.
struct ByteCase {
    const char* legend;
    std::size_t offset;
    int file;
    int host;
};

// Bit fields move from the top of the byte to the low end; other bytes stay as they are.
const ByteCase kByteCases[] = {
    {"record 0 head: anchored 1, unit 1, next 11", 240, 0x9B, 0xB5},
    {"record 11 head: second flag only", 240 + 48 * 11, 0x40, 0x02},
    {"record 5 head: next 15", 240 + 48 * 5, 0x0F, 0xF0},
    {"type 2 flag set, 7-bit field 0", 917, 0x80, 0x01},
    {"type 2 flag clear, 7-bit field 127", 917, 0x7F, 0xFE},
    {"bit-field byte: top flag", 946, 0x80, 0x01},
    {"bit-field byte: fifth flag", 946, 0x08, 0x10},
    {"bit-field byte: 3-bit field 5", 946, 0x05, 0xA0},
    {"record 0 +1 untouched", 241, 0x9B, 0x9B},
    {"record 0 cycleDays untouched", 244, 0x81, 0x81},
    {"window interval untouched", 284, 0x9B, 0x9B},
    {"hex ID byte untouched", 227, 0xF1, 0xF1},
    {"record past the twelfth untouched", 240 + 48 * 12, 0x9B, 0x9B},
    {"second window set untouched", 240 + 26, 0x12, 0x12},
    {"window interval set 2 untouched", 225, 0x12, 0x12},
};

TEST(ParameterImage, ConvertsBitFieldBytes) {
    for (const auto& c : kByteCases) {
        // A fresh zeroed image for each case ensures that only the byte under test can change the
        // result.
        PttParameterImage image{};
        image[c.offset] = static_cast<std::uint8_t>(c.file);
        ConvertToHostForm(image);
        EXPECT_EQ(image[c.offset], c.host) << c.legend;
    }
}

struct WordCase {
    const char* legend;
    std::size_t offset;
    std::uint16_t value;  // big-endian in the file, host order after conversion
};

const WordCase kWordCases[] = {
    {"record 0 days", 242, 0x1234},
    {"record 0 window 0 start", 248, 0xABCD},
    {"record 0 window 2 hours", 262, 0x0102},
    {"record 11 window 1 hours", 240 + 48 * 11 + 16, 0x8001},
    {"seed", 918, 0xBEEF},
};

// The word is written high byte first, as the file holds it. For example, 0xBEEF at 918 is written
// as BE then EF, and after conversion the native read gives 0xBEEF again.
TEST(ParameterImage, SwapsBigEndianWords) {
    for (const auto& c : kWordCases) {
        PttParameterImage image{};
        image[c.offset] = static_cast<std::uint8_t>(c.value >> 8);
        image[c.offset + 1] = static_cast<std::uint8_t>(c.value);
        ConvertToHostForm(image);
        EXPECT_EQ(HostWord(image, c.offset), c.value) << c.legend;
    }
}

// The sizes cover an empty file, one byte, a file ending at 918 inside the image, exactly the
// image, and more than the image. Bytes past the file's end read as zero, and bytes past the image
// are ignored.
TEST(ParameterImage, ReadsAtMostTheImageAndZeroFillsShortFiles) {
    test::TempDir dir;
    struct Case {
        std::size_t size;
    } cases[] = {{0}, {1}, {918}, {kParameterImageSize}, {kParameterImageSize + 100}};
    for (const auto& c : cases) {
        std::string bytes(c.size, '\x5A');
        test::WriteFile(dir / "a.ppf", bytes);
        const auto image = ReadParameterFile(dir / "a.ppf");
        ASSERT_TRUE(image.has_value()) << c.size;
        for (std::size_t i = 0; i < kParameterImageSize; ++i) {
            ASSERT_EQ((*image)[i], i < c.size ? 0x5A : 0) << "size " << c.size << " byte " << i;
        }
    }
    // A missing path and a directory both give no image at all, rather than an image of zeros.
    EXPECT_FALSE(ReadParameterFile(dir / "missing.ppf").has_value());
    EXPECT_FALSE(ReadParameterFile(dir.Path()).has_value());
}

// The text is compared only up to its first NUL. A trailing space, a missing last letter or a
// different case each fails.
TEST(ParameterImage, SignatureComparedUpToFirstNul) {
    struct Case {
        std::string text;
        bool passes;
    } cases[] = {
        {std::string("Setwright .ppf Export\0junk", 26), true},
        {"Setwright .ppf Export ", false},
        {"Setwright .ppf Expor", false},
        {"setwright .ppf Export", false},
        {"", false},
        {std::string(kParameterImageSize, 'S'), false},
    };
    for (const auto& c : cases) {
        PttParameterImage image{};
        // The copy is capped at the image size. The all-'S' text exactly fills the image and has
        // no NUL, so the signature cannot end where expected.
        std::memcpy(image.data(), c.text.data(), std::min(c.text.size(), image.size()));
        EXPECT_EQ(HasPpfSignature(image), c.passes) << c.text.substr(0, 40);
    }
}

TEST(ParameterImage, TextsFromAFile) {
    test::TempDir dir;
    test::WriteFile(dir / "a.ppf", PpfBuilder()
                                       .Text(ppf::kSignatureOffset, ppf::kSignature)
                                       .Text(ppf::kCtnOffset, "CTN-0042")
                                       .Text(ppf::kPttIdOffset, "123456")
                                       .Bytes());
    const auto image = ReadParameterFile(dir / "a.ppf");
    ASSERT_TRUE(image.has_value());
    EXPECT_TRUE(HasPpfSignature(*image));
    EXPECT_EQ(ImageText(*image, ppf::kCtnOffset), "CTN-0042");
    EXPECT_EQ(ImageText(*image, ppf::kPttIdOffset), "123456");

    // With no NUL anywhere, the text runs to the last byte of the image. An offset at the image's
    // end gives an empty text rather than a read past it.
    PttParameterImage full{};
    full.fill('7');
    EXPECT_EQ(ImageText(full, kParameterImageSize - 3), "777");  // no NUL: ends with the image
    EXPECT_EQ(ImageText(full, kParameterImageSize), "");
}

}  // namespace
}  // namespace tessel

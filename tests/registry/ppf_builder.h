#pragma once
// Builds the bytes of a .ppf file for tests: zeros, with bytes and texts put where asked.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/registry/parameter_image.h"

namespace tessel::test {

class PpfBuilder {
public:
    explicit PpfBuilder(std::size_t size = kParameterImageSize) : bytes_(size, '\0') {}

    // Bytes past the file's end are left out, so short files can be built the same way.
    PpfBuilder& Put(std::size_t at, std::initializer_list<int> bytes) {
        for (const int b : bytes) {
            if (at < bytes_.size()) bytes_[at] = static_cast<char>(b);
            ++at;
        }
        return *this;
    }
    PpfBuilder& Text(std::size_t at, std::string_view text) {
        for (const char c : text) Put(at++, {static_cast<unsigned char>(c)});
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace tessel::test

#pragma once
// A man page's source as plain words: the escapes for hyphens and fonts taken out, cut into its
// sections (.SH) and subsections (.SS).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::test {

class ManPage {
public:
    struct Part {
        std::string heading;  // "", "NAME", ..., or a subsection's title
        bool subsection = false;
        std::string text;
    };

    explicit ManPage(const std::filesystem::path& source);

    const std::string& Text() const { return text_; }
    // The text of the subsection titled `title` (and maybe more words); empty when there is none.
    std::string Subsection(std::string_view title) const;
    std::vector<std::string> Sections() const;

private:
    std::string text_;
    std::vector<Part> parts_;
};

// Whether `option` stands in `text` as a whole word ("--to" is not in "--tsv" nor in "--top").
bool NamesOption(std::string_view text, std::string_view option);

}  // namespace tessel::test

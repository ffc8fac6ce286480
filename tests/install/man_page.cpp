/*
 * Reads a man page's source line by line, strips its escapes with PlainLine, and appends each
 * line's words both to the whole text and to the current part, starting a new part at each .SH or
 * .SS heading. Subsection and Sections then only search those parts. NamesOption is separate and
 * matches an option as a whole word in any text, using OptionCharacter to decide where a word
 * ends.
 */
#include "man_page.h"

#include <cctype>
#include <sstream>

#include "support/temp_dir.h"

namespace tessel::test {
namespace {

// "\-" is a minus, "\fB" and its kin switch fonts, "\e" is a backslash; quotes group macro words.
std::string PlainLine(std::string_view line) {
    std::string plain;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A backslash that ends the line falls through to the plain copy below.
        if (line[i] == '\\' && i + 1 < line.size()) {
            const char next = line[i + 1];
            if (next == '-') {
                plain += '-';
                ++i;
            } else if (next == 'f' && i + 2 < line.size()) {
                i += 2;
            } else if (next == 'e') {
                plain += '\\';
                ++i;
            } else if (next == '"') {
                // Everything from the comment escape to the line's end is dropped.
                break;  // a comment
            } else {
                // Any other escape keeps its backslash; the next character is handled on the next
                // pass.
                plain += line[i];
            }
            continue;
        }
        // Bare quotes are dropped, so ".SH \"EXIT STATUS\"" gives the heading EXIT STATUS.
        if (line[i] != '"') plain += line[i];
    }
    return plain;
}

// Letters, digits and '-' continue a word, which is why "--to" inside "--top" fails the end check.
bool OptionCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
}

}  // namespace

ManPage::ManPage(const std::filesystem::path& source) {
    std::stringstream lines(ReadFile(source));
    // The first part, with an empty heading, collects the lines before the first .SH.
    parts_.push_back({});
    for (std::string line; std::getline(lines, line);) {
        const std::string plain = PlainLine(line);
        for (const std::string_view macro : {".SH ", ".SS "}) {
            if (plain.rfind(macro, 0) == 0) parts_.push_back({plain.substr(macro.size()), macro == ".SS ", ""});
        }
        // A macro's words are text too (".BR --csv , --tsv"); the macro name is not.
        const std::string words =
            plain.rfind('.', 0) == 0 ? plain.substr(std::min(plain.find(' '), plain.size())) : plain;
        parts_.back().text += words + "\n";
        text_ += words + "\n";
    }
}

std::string ManPage::Subsection(std::string_view title) const {
    for (const Part& part : parts_) {
        // A title also matches a heading that continues after a space, so "tessel ptt" finds
        // "tessel ptt add". The first match in page order wins.
        const bool named = part.heading == title || part.heading.rfind(std::string(title) + " ", 0) == 0;
        if (part.subsection && named) return part.text;
    }
    return {};
}

// Only .SH headings are listed; the leading part with an empty heading is skipped.
std::vector<std::string> ManPage::Sections() const {
    std::vector<std::string> headings;
    for (const Part& part : parts_) {
        if (!part.subsection && !part.heading.empty()) headings.push_back(part.heading);
    }
    return headings;
}

bool NamesOption(std::string_view text, std::string_view option) {
    // Every occurrence is tried, so an early hit inside a longer word does not hide a later whole
    // one.
    for (auto at = text.find(option); at != std::string_view::npos; at = text.find(option, at + 1)) {
        const bool startsWord = at == 0 || !OptionCharacter(text[at - 1]);
        const auto end = at + option.size();
        const bool endsWord = end == text.size() || !OptionCharacter(text[end]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace tessel::test

#include "core/formats/argos_xml_detection.h"

namespace tessel {
namespace {

constexpr bool IsXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads the text from the front; every step fails (returns false) when the text ends too soon.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (!text_.empty() && IsXmlBlank(text_.front())) text_.remove_prefix(1);
    }
    bool SkipPast(std::string_view end) {
        const auto at = text_.find(end);
        if (at == std::string_view::npos) return false;
        text_.remove_prefix(at + end.size());
        return true;
    }
    bool StartsWith(std::string_view prefix) const { return text_.starts_with(prefix); }

    // Blanks, comments, processing instructions (the XML declaration among them) and a document
    // type declaration, up to the next element.
    bool SkipProlog() {
        for (;;) {
            SkipBlanks();
            if (StartsWith("<?")) {
                if (!SkipPast("?>")) return false;
            } else if (StartsWith("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (StartsWith("<!DOCTYPE")) {
                if (!SkipDoctype()) return false;
            } else {
                return true;
            }
        }
    }

    // "<name" followed by the end of the name.
    bool StartTag(std::string_view name) {
        if (!StartsWith("<") || !text_.substr(1).starts_with(name)) return false;
        const std::string_view after = text_.substr(1 + name.size());
        if (after.empty() || !(IsXmlBlank(after.front()) || after.front() == '>' || after.front() == '/')) return false;
        text_ = after;
        return true;
    }

    // The rest of a start tag, its attributes skipped; false for an empty element ("/>").
    bool EndOfStartTag() {
        char quote = 0;
        for (std::size_t i = 0; i < text_.size(); ++i) {
            const char c = text_[i];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                const bool empty = i > 0 && text_[i - 1] == '/';
                text_.remove_prefix(i + 1);
                return !empty;
            }
        }
        return false;
    }

private:
    // "<!DOCTYPE ... [ internal subset ] >", quoted texts taken whole.
    bool SkipDoctype() {
        char quote = 0;
        bool inSubset = false;
        for (std::size_t i = 0; i < text_.size(); ++i) {
            const char c = text_[i];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                inSubset = true;
            } else if (c == ']') {
                inSubset = false;
            } else if (c == '>' && !inSubset) {
                text_.remove_prefix(i + 1);
                return true;
            }
        }
        return false;
    }

    std::string_view text_;
};

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool LooksLikeArgosXml(std::string_view firstBytes) {
    if (firstBytes.starts_with(kUtf8ByteOrderMark)) firstBytes.remove_prefix(kUtf8ByteOrderMark.size());
    Cursor cursor(firstBytes);
    if (!cursor.SkipProlog() || !cursor.StartTag("data") || !cursor.EndOfStartTag()) return false;
    return cursor.SkipProlog() && cursor.StartTag("program");
}

}  // namespace tessel

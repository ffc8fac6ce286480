/*
 * Writes single CSV fields and splits CSV text into records of fields in one pass, keeping a
 * running line number that also counts line breaks inside quoted fields. ParseCsv stops at the
 * first malformed quote and returns the records read so far, with problem set.
 */
#include "core/export/csv_text.h"

namespace tessel::exports {

std::string CsvField(std::string_view value) {
    // A field with no comma, quote, CR or LF goes out as it is; otherwise it is wrapped in quotes
    // with each inner quote doubled, so say "hi" becomes "say ""hi""".
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

CsvTable ParseCsv(std::string_view text) {
    CsvTable table;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        CsvRecord record;
        record.line = line;
        std::string field;
        bool ended = false;
        while (!ended) {
            field.clear();
            if (i < text.size() && text[i] == '"') {
                // The quote's opening line is kept so that an unclosed quote is reported there,
                // not at the end of the text.
                const std::size_t opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        table.problem = "line " + std::to_string(opened) + ": a quote is not closed";
                        return table;
                    }
                    if (text[i] == '"') {
                        // A doubled quote is one literal quote; a single quote closes the field.
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // A line break inside quotes stays in the field but still advances the count,
                    // so later records keep their true start line.
                    if (text[i] == '\n') ++line;
                    field += text[i++];
                }
                // Only a comma, a line end or the end of the text may follow a closing quote; "a"b
                // is rejected.
                if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    table.problem = "line " + std::to_string(line) + ": text after a closing quote";
                    return table;
                }
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') field += text[i++];
            }
            record.fields.push_back(field);
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            // CR and LF are each skipped once, so CR LF, a lone LF and also a lone CR end the
            // record.
            if (i < text.size() && text[i] == '\r') ++i;
            if (i < text.size() && text[i] == '\n') ++i;
            ++line;
            ended = true;
        }
        // An empty line parses as one empty field and is dropped, as is a line holding only ""; a
        // line of just "," gives two empty fields and is kept.
        const bool blank = record.fields.size() == 1 && record.fields.front().empty();
        if (!blank) table.records.push_back(std::move(record));
    }
    return table;
}

}  // namespace tessel::exports

#pragma once
// Recognising an Argos web service XML file by its first bytes, whatever its name: the root
// element `data` whose first child is a `program`. A byte-order mark, an XML declaration,
// comments, processing instructions, a document type declaration and blanks may come before.

#include <string_view>

namespace tessel {

// False when the bytes show another content, or end before the `program` start tag.
bool LooksLikeArgosXml(std::string_view firstBytes);

}  // namespace tessel

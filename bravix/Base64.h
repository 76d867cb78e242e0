#pragma once

#include <optional>
#include <string>

namespace bravix {

// Standard base64 (RFC 4648) with padding.
std::string base64Encode(const std::string& bytes);
// The bytes of a base64 text; nothing for a text with a stray character,
// a wrong length or misplaced padding.
std::optional<std::string> base64Decode(const std::string& text);

} // namespace bravix

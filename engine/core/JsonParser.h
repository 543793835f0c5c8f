#pragma once
// Parsing of JSON text from outside files: any failure (bad syntax, a number too large for a double,
// bad text encoding) is a DataError naming the file and the field the parser stopped in.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace engine {

class JsonParser {
public:
    /// The JSON value of `text`; `file` names it in errors, whose field is the path that failed ("a.b[2]").
    static nlohmann::json Parse(const std::string& text, const std::string& file);
    /// The largest data file read: a level at its bounds (1000 items of each kind) is under 1 MB
    /// written out in full, the font's glyph table 150 KB; past it a file is refused unread.
    static constexpr std::uintmax_t maxFileBytes = 4u << 20;
    /// The JSON value of `file`, nothing when it cannot be opened; a DataError when it is larger than
    /// maxFileBytes or not valid JSON.
    static std::optional<nlohmann::json> ParseFile(const std::filesystem::path& file);
};

} // namespace engine

#pragma once
// Parsing of JSON text from outside files: any failure (bad syntax, a number too large for a double,
// bad text encoding) is a DataError naming the file and the field the parser stopped in.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class JsonParser {
public:
    /// The JSON value of `text`; `file` names it in errors, whose field is the path that failed ("a.b[2]").
    static nlohmann::json Parse(const std::string& text, const std::string& file);
};

} // namespace engine

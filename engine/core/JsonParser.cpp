#include "engine/core/JsonParser.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/DataError.h"

namespace engine {

namespace {

// One open object or array of the parse: the field or element being read in it.
struct Open {
    bool array = false;
    std::string key; // in an object: the field whose value is being read ("" between fields)
    std::size_t index = 0;
};

// The path of the field being read; a file nested deeper than any record is named by its first levels.
std::string PathOf(const std::vector<Open>& open) {
    constexpr std::size_t shownLevels = 16;
    std::string path;
    for (std::size_t i = 0; i < open.size() && i < shownLevels; ++i) {
        if (open[i].array) path += "[" + std::to_string(open[i].index) + "]";
        else if (!open[i].key.empty()) path += (path.empty() ? "" : ".") + open[i].key;
    }
    if (open.size() > shownLevels) path += "...";
    return path;
}

// nlohmann's messages open with "[json.exception.parse_error.101] "; the file and field say where instead.
std::string Reason(const nlohmann::json::exception& e) {
    std::string what = e.what();
    auto end = what.find("] ");
    return what.rfind("[json.exception.", 0) == 0 && end != std::string::npos ? what.substr(end + 2) : what;
}

// The library's own tree builder, told every event so that the path of the value being read is
// known when the text breaks. Its callback form rescans each array an object closes in, which takes
// hours on a list of a million items; this stays linear.
class TrackingBuilder {
public:
    using json = nlohmann::json;
    explicit TrackingBuilder(json& result) : _builder(result, true) {}

    const std::vector<Open>& OpenValues() const { return _open; }

    bool null() { return Done(_builder.null()); }
    bool boolean(bool v) { return Done(_builder.boolean(v)); }
    bool number_integer(json::number_integer_t v) { return Done(_builder.number_integer(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Done(_builder.number_unsigned(v)); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return Done(_builder.number_float(v, s)); }
    bool string(json::string_t& v) { return Done(_builder.string(v)); }
    bool binary(json::binary_t& v) { return Done(_builder.binary(v)); }
    bool start_object(std::size_t n) {
        _open.push_back({false, "", 0});
        return _builder.start_object(n);
    }
    bool key(json::string_t& k) {
        _open.back().key = k;
        return _builder.key(k);
    }
    bool end_object() {
        _open.pop_back();
        return Done(_builder.end_object());
    }
    bool start_array(std::size_t n) {
        _open.push_back({true, "", 0});
        return _builder.start_array(n);
    }
    bool end_array() {
        _open.pop_back();
        return Done(_builder.end_array());
    }
    bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) {
        return _builder.parse_error(at, token, e);
    }

private:
    // A value is done: the next element of an array, or no field at all until the next key.
    bool Done(bool ok) {
        if (!_open.empty()) {
            if (_open.back().array) ++_open.back().index;
            else _open.back().key.clear();
        }
        return ok;
    }

    nlohmann::detail::json_sax_dom_parser<json> _builder;
    std::vector<Open> _open;
};

} // namespace

nlohmann::json JsonParser::Parse(const std::string& text, const std::string& file) {
    nlohmann::json result;
    TrackingBuilder builder(result);
    try {
        nlohmann::json::sax_parse(text, &builder);
    } catch (const nlohmann::json::exception& e) {
        throw DataError(file, PathOf(builder.OpenValues()), "is not valid JSON: " + Reason(e));
    }
    return result;
}

std::optional<nlohmann::json> JsonParser::ParseFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    auto tooLarge = [&] {
        return DataError(file.string(), "",
                         "is larger than the " + std::to_string(maxFileBytes) + " bytes a data file may hold");
    };
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > maxFileBytes) throw tooLarge();
    // Read in pieces up to one byte past the bound, in case the file grew or has no size to tell.
    std::string text;
    char piece[65536];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        text.append(piece, static_cast<size_t>(in.gcount()));
        if (text.size() > maxFileBytes) throw tooLarge();
    }
    return Parse(text, file.string());
}

} // namespace engine

#include "engine/core/JsonParser.h"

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

} // namespace

nlohmann::json JsonParser::Parse(const std::string& text, const std::string& file) {
    using Event = nlohmann::json::parse_event_t;
    std::vector<Open> open;
    auto track = [&open](int, Event event, nlohmann::json& parsed) {
        // A value is done: the next element of an array, or no field at all until the next key.
        auto done = [&open] {
            if (open.empty()) return;
            if (open.back().array) ++open.back().index;
            else open.back().key.clear();
        };
        switch (event) {
        case Event::object_start:
            open.push_back({false, "", 0});
            break;
        case Event::array_start:
            open.push_back({true, "", 0});
            break;
        case Event::key:
            open.back().key = parsed.get<std::string>();
            break;
        case Event::object_end:
        case Event::array_end:
            open.pop_back();
            done();
            break;
        case Event::value:
            done();
            break;
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text, track);
    } catch (const nlohmann::json::exception& e) {
        throw DataError(file, PathOf(open), "is not valid JSON: " + Reason(e));
    }
}

} // namespace engine

#pragma once
// The error of a bad outside file or authored setting: names the file (or object), the field and the fault.
#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string field, std::string what)
        : std::runtime_error(file + ": " + (field.empty() ? "" : field + ": ") + what), file(std::move(file)),
          field(std::move(field)), problem(std::move(what)) {}
    std::string file;
    std::string field;
    std::string problem;
};

} // namespace engine

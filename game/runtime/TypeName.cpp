/*
 * Demangles compiler type names through the C++ ABI, falling back to the raw name on failure, and
 * cuts namespaces off the result.
 */
#include "game/runtime/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = DemangledTypeName(type);
    // The last "::" outside template arguments starts the short name.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        // For "a::B<c::D>" only the first "::" counts, giving "B<c::D>".
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

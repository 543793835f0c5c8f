#pragma once
// Readable names of C++ types, for names the game shows or logs ("(singleton) LerpManager").
#include <string>
#include <typeinfo>

/// The demangled name of a type as the compiler reports it ("VornTemplate::Utils::FileUtils").
std::string DemangledTypeName(const std::type_info& type);
/// That name without its namespaces ("FileUtils"); template arguments keep theirs.
std::string ShortTypeName(const std::type_info& type);

template <class T> std::string FullTypeName() { return DemangledTypeName(typeid(T)); }
template <class T> std::string ShortTypeName() { return ShortTypeName(typeid(T)); }

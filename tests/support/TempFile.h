#pragma once
// Files the tests write beside the programs they run, and read back whole.
#include <filesystem>
#include <string>

namespace testing_support {

/// A path in the temp folder named after `name`, unique to this process (the file is not made).
std::filesystem::path Temp(const std::string& name);

/// The whole of `file`, byte for byte; empty when it cannot be read.
std::string Read(const std::filesystem::path& file);

} // namespace testing_support

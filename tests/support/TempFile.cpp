/*
 * Names temp files by process id, so test programs running side by side keep apart, and reads
 * files back through their stream buffer.
 */
#include "tests/support/TempFile.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace testing_support {

std::filesystem::path Temp(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("chimera-test-" + std::to_string(::getpid()) + "-" + name);
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace testing_support

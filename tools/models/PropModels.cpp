#include "tools/models/PropModels.h"

void PropModels::Write(const std::filesystem::path&) {}

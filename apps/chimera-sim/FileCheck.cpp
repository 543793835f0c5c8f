/*
 * Loads the models, the pictures, the font and the animator controller one after another through
 * the engine's own loaders, discards what they return and keeps only the failures. FilesEnding
 * picks the files and Try turns a thrown exception into one line of the result, so a broken file
 * never hides the ones after it.
 */
#include "apps/chimera-sim/FileCheck.h"

#include <algorithm>
#include <exception>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Image.h"
#include "engine/core/Resources.h"
#include "engine/render/Model.h"
#include "engine/ui/Font.h"

namespace fs = std::filesystem;

namespace {

// The files under `folder` whose names end so, in a stable order.
std::vector<fs::path> FilesEnding(const fs::path& folder, std::initializer_list<const char*> endings) {
    std::vector<fs::path> out;
    std::error_code ec;
    // A folder that is missing yields an empty list instead of an exception.
    if (!fs::is_directory(folder, ec)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file())
            for (const char* ending : endings)
                if (entry.path().extension() == ending) out.push_back(entry.path());
    // Directory iteration has no specified order, so without the sort the same problems could be
    // listed differently on another machine.
    std::sort(out.begin(), out.end());
    return out;
}

template <class Read> void Try(std::vector<std::string>& out, Read&& read) {
    try {
        read();
    } catch (const std::exception& e) {
        out.push_back(e.what());
    }
}

} // namespace

std::vector<std::string> FileCheck::Problems() {
    std::vector<std::string> out;
    const fs::path& root = engine::Resources::Root();
    // The fonts lie next to the resources root, not in it: a root of data/Resources gives
    // data/Fonts.
    const fs::path fonts = root.parent_path() / "Fonts";
    for (const fs::path& model : FilesEnding(root / "Models", {".glb", ".gltf"}))
        Try(out, [&] { engine::Model::LoadFile(model); });
    for (const fs::path& picture : FilesEnding(root, {".png"})) Try(out, [&] { engine::Image::LoadPng(picture); });
    // The font's atlas is read with the font.
    Try(out, [&] { engine::Font::Load(fonts / "Lato-Black.font.json"); });
    Try(out, [&] { engine::AnimatorController::Load("Models/Mutant.controller"); });
    return out;
}

/*
 * Turns resource paths into files under the current engine's root folder and reads JSON, pictures
 * and sprites from them. A sprite request fetches the picture first, then cuts it by its slicing
 * file, or takes it whole when there is none. The cut lists are kept in one table for the process,
 * behind a mutex, and used again only while picture and slicing file are unchanged.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/FileStamp.h"
#include "engine/core/ImageCache.h"
#include "engine/core/JsonParser.h"

#ifndef CHIMERA_DEFAULT_RESOURCES
#define CHIMERA_DEFAULT_RESOURCES "assets/Resources"
#endif

namespace engine {

// A variable that is set but empty counts as unset.
std::filesystem::path DefaultResourcesRoot() {
    if (const char* env = std::getenv("CHIMERA_RESOURCES"); env && *env) return env;
    return CHIMERA_DEFAULT_RESOURCES;
}

const std::filesystem::path& Resources::Root() { return Engine::Current().resourcesRoot; }
void Resources::SetRoot(std::filesystem::path root) { Engine::Current().resourcesRoot = std::move(root); }

// Appends the extension instead of replacing one, so "Hero.sprites" with ".json" gives
// Hero.sprites.json and keeps its middle part.
std::filesystem::path Resources::FileOf(const std::string& path, const std::string& extension) {
    return Root() / (path + extension);
}

bool Resources::Exists(const std::string& path, const std::string& extension) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FileOf(path, extension), ec);
}

nlohmann::json Resources::LoadJson(const std::string& path) {
    auto file = FileOf(path, ".json");
    std::optional<nlohmann::json> parsed = JsonParser::ParseFile(file);
    if (!parsed) throw DataError(file.string(), "", "the data asset \"" + path + "\" is missing");
    // *parsed is an lvalue, so without the move the whole document would be copied.
    return std::move(*parsed);
}

namespace {

using Sprites = std::vector<std::shared_ptr<const Sprite>>;

// The sprites of a sheet, kept while its picture and its slicing file are the ones they were cut from.
struct SheetEntry {
    // Holding the picture keeps its address from being reused, so comparing pointers is enough to
    // tell a new picture from the old one.
    std::shared_ptr<const Image> image;
    std::optional<FileStamp> slicing; // empty: the sheet had no slicing file
    Sprites sprites;
};

std::mutex g_sheetsLock;
std::map<std::string, SheetEntry> g_sheets;

// The sprites of the picture at `path`: one whole-picture sprite, or those its slicing file lists.
Sprites CutSheet(const std::string& path, const std::shared_ptr<const Image>& image, bool sliced) {
    Sprites sprites;
    if (!sliced) {
        auto s = std::make_shared<Sprite>();
        s->name = std::filesystem::path(path).filename().string();
        s->image = image;
        s->rect = {0.0f, 0.0f, static_cast<float>(image->Width()), static_cast<float>(image->Height())};
        sprites.push_back(s);
        return sprites;
    }
    nlohmann::json j = Resources::LoadJson(path + ".sprites");
    DataReader sheet(j, Resources::FileOf(path + ".sprites", ".json").string());
    float ppu = sheet.Get<float>("pixelsPerUnit", 100.0f);
    // Sprite::WorldSize divides by this value.
    if (ppu <= 0.0f) sheet.Fail("pixelsPerUnit", "must be above 0");
    if (!sheet.Has("sprites")) sheet.Fail("sprites", "is missing");
    const nlohmann::json& list = j["sprites"];
    // LoadSprite takes the first entry unchecked, so an empty list must not get through.
    if (!list.is_array() || list.empty()) sheet.Fail("sprites", "must be a non-empty array");
    for (size_t i = 0; i < list.size(); ++i) {
        DataReader r(list[i], sheet.File(), "sprites[" + std::to_string(i) + "]");
        auto s = std::make_shared<Sprite>();
        s->name = r.Get<std::string>("name");
        s->image = image;
        s->rect = r.Get<Vector4>("rect");
        s->pivot = r.Get<Vector2>("pivot", Vector2(0.5f));
        s->pixelsPerUnit = ppu;
        // Touching the edge is allowed: in a picture 64 pixels wide, x 32 with width 32 ends at 64
        // and passes, x 33 ends at 65 and fails.
        if (s->rect.x < 0 || s->rect.y < 0 || s->rect.z <= 0 || s->rect.w <= 0 ||
            s->rect.x + s->rect.z > static_cast<float>(image->Width()) ||
            s->rect.y + s->rect.w > static_cast<float>(image->Height()))
            r.Fail("rect", "lies outside the " + std::to_string(image->Width()) + "x" +
                               std::to_string(image->Height()) + " picture");
        sprites.push_back(s);
    }
    return sprites;
}

} // namespace

std::shared_ptr<const Image> Resources::LoadImage(const std::string& path) {
    return ImageCache::Load(FileOf(path, ".png"));
}

std::vector<std::shared_ptr<const Sprite>> Resources::LoadAllSprites(const std::string& path) {
    auto image = LoadImage(path);
    const std::filesystem::path slicingFile = FileOf(path + ".sprites", ".json");
    // Stamped before the file is read: if it changes in between, the kept stamp is the older one
    // and the next call cuts again.
    const std::optional<FileStamp> slicing = FileStamp::Of(slicingFile);
    const std::string key = slicingFile.string();
    {
        std::lock_guard held(g_sheetsLock);
        auto it = g_sheets.find(key);
        if (it != g_sheets.end() && it->second.image == image && it->second.slicing == slicing)
            return it->second.sprites;
    }
    // Cut without holding the lock, so reading files does not block lookups of other sheets. Two
    // threads may cut the same sheet; the later result replaces the earlier one in the table. A
    // throw here stores nothing.
    Sprites sprites = CutSheet(path, image, slicing.has_value());
    std::lock_guard held(g_sheetsLock);
    g_sheets.insert_or_assign(key, SheetEntry{image, slicing, sprites});
    return sprites;
}

std::shared_ptr<const Sprite> Resources::LoadSprite(const std::string& path) { return LoadAllSprites(path).front(); }

} // namespace engine

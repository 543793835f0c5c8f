// The resource loader: typed records from JSON, errors that name the path and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonParser.h"
#include "engine/core/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks how JSON data files, pictures and sprite sheets load through the static Resources calls.
// The fixture starts an engine whose resourcesRoot is a temporary folder; each test writes files
// there and then loads them by a path without its extension. Typed loads end in the two Read
// overloads below, which pull fields out of a DataReader, and a bad field surfaces as a DataError
// carrying the file and the field's path. Several tests rewrite a file between loads, so they rely
// on the loader noticing what is on disk now.
enum class Animal { Rhino = 0, Eagle = 1 };
struct Item {
    Animal animal = Animal::Rhino;
    float time = 0.0f;
};
struct Level {
    int length = 0;
    Vector3 offset{0.0f};
    std::vector<Item> items;
    bool hard = false;
};
// Neither field has a default, so leaving one out is an error: {"animal": 1} in the first item
// gives "items[0].time: is missing".
void Read(const DataReader& r, Item& out) {
    out.animal = r.Get<Animal>("animal");
    out.time = r.Get<float>("time");
}
// length and items are required, while offset and hard fall back to the defaults passed here.
// Reading the vector reaches the Item overload for each element, which is where a path such as
// items[0].animal comes from.
void Read(const DataReader& r, Level& out) {
    out.length = r.Get<int>("length");
    out.offset = r.Get<Vector3>("offset", Vector3(0.0f));
    out.items = r.Get<std::vector<Item>>("items");
    out.hard = r.Get<bool>("hard", false);
}

} // namespace

// A specialisation of an engine template can't be declared inside the unnamed namespace, so that
// namespace is closed above and reopened below. Names and numbers are both checked against this
// table: "Eagle" and 1 are accepted, "Cat" and 7 are refused.
template <> struct engine::EnumNames<Animal> {
    static constexpr std::pair<std::string_view, Animal> values[] = {{"Rhino", Animal::Rhino},
                                                                     {"Eagle", Animal::Eagle}};
};

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. Tests within one
        // process share the folder name, so TearDown has to empty it.
        root = fs::temp_directory_path() / ("chimera-res-" + std::to_string(::getpid()));
        // An ofstream doesn't create folders; without Levels, Write would fail silently.
        fs::create_directories(root / "Levels");
        EngineOptions o;
        o.store = std::make_unique<MemoryStoreBackend>();
        o.resourcesRoot = root;
        e = std::make_unique<Engine>(std::move(o));
    }
    void TearDown() override {
        // The engine goes first, while the folder it was pointed at still exists.
        e.reset();
        fs::remove_all(root);
    }
    // The path is the one given to Load, without ".json". The temporary stream closes at the end
    // of the statement, so the whole text is on disk before the next load.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / (path + ".json")) << text; }
    // Gives the message of the DataError, or an empty string when the load succeeds, so a case
    // that wrongly loads fails the search for its expected text. An exception of another type
    // escapes and fails the test.
    std::string ErrorOf(const std::string& path) {
        try {
            Resources::Load<Level>(path);
        } catch (const DataError& err) {
            return err.what();
        }
        return "";
    }

    fs::path root;
    std::unique_ptr<Engine> e;
};

TEST_F(ResourcesTest, LoadsTypedRecordsWithNamesOrNumbers) {
    // One animal is given by name and one by number, a whole number fills the float time, and hard
    // is left out to take its default.
    Write("Levels/1", R"({"length": 40, "offset": [1, 2, 3],
        "items": [{"animal": "Eagle", "time": 0.5}, {"animal": 0, "time": 1}]})");
    Level l = Resources::Load<Level>("Levels/1");
    EXPECT_EQ(l.length, 40);
    EXPECT_EQ(l.offset, Vector3(1, 2, 3));
    ASSERT_EQ(l.items.size(), 2u);
    EXPECT_EQ(l.items[0].animal, Animal::Eagle);
    EXPECT_EQ(l.items[1].animal, Animal::Rhino);
    EXPECT_FLOAT_EQ(l.items[1].time, 1.0f);
    EXPECT_FALSE(l.hard);
}

TEST_F(ResourcesTest, ErrorsNameTheFileAndTheField) {
    // The numbers sit just past different limits. 4294967297 is 2^32 + 1 and would wrap to 1 in a
    // 32-bit int; 1e309 is beyond a double, so parsing itself fails; 1e300 and -1e39 fit a double
    // but not a float, so they are refused later with another message.
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"items": []})", "Levels/2.json: length: is missing"},
        {R"({"length": "long", "items": []})", "length: must be an integer"},
        {R"({"length": 1, "items": [{"animal": "Cat", "time": 0}]})", "items[0].animal: unknown value \"Cat\""},
        {R"({"length": 1, "items": [{"animal": 7, "time": 0}]})", "items[0].animal: unknown value 7"},
        {R"({"length": 1, "items": [{"animal": 1}]})", "items[0].time: is missing"},
        {R"({"length": 1, "offset": [1, 2], "items": []})", "offset: must hold 3 numbers"},
        {R"({"length": 1, "items": {}})", "items: must be an array"},
        {R"({"length": 1,)", "is not valid JSON"},
        // Numbers beyond what a field holds are refused, never wrapped or turned into infinities.
        {R"({"length": 1e309, "items": []})",
         "Levels/2.json: length: is not valid JSON: number overflow parsing '1e309'"},
        {R"({"length": 1, "items": [{"animal": 1, "time": 0}, {"animal": 1, "time": -1e309}]})",
         "Levels/2.json: items[1].time: is not valid JSON: number overflow parsing '-1e309'"},
        {R"({"length": 1, "offset": [1, 2, 1e309], "items": []})", "offset[2]: is not valid JSON: number overflow"},
        {R"({"length": 4294967297, "items": []})",
         "length: must be an integer from -2147483648 to 2147483647, is 4294967297"},
        {R"({"length": 18446744073709551615, "items": []})",
         "length: must be an integer from -2147483648 to 2147483647, is 18446744073709551615"},
        {R"({"length": -2147483649, "items": []})", "length: must be an integer from -2147483648"},
        {R"({"length": 1, "items": [{"animal": 18446744073709551615, "time": 0}]})",
         "items[0].animal: unknown value 18446744073709551615"},
        {R"({"length": 1, "items": [{"animal": 1, "time": 1e300}]})", "items[0].time: is too large a number: 1e+300"},
        {R"({"length": 1, "offset": [1, -1e39, 0], "items": []})", "offset[1]: is too large a number: -1e+39"},
        // A syntax error names the field the parser stopped in.
        {R"({"length": 1, "items": [{"animal": 1, "time": 0}, {"animal": Eagle}]})",
         "Levels/2.json: items[1].animal: is not valid JSON: parse error at line 1, column 62"},
        {R"({"length": 1, "items": [1, 2, )", "Levels/2.json: items[2]: is not valid JSON"},
        {"{\"length\": \"\xff\"}", "Levels/2.json: length: is not valid JSON: parse error"},
        {R"({"length": 1, "items": [[[[[[[[[[[[[[[[[[[[)",
         "Levels/2.json: items[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]...: is not valid JSON"},
    };
    for (auto c : cases) {
        Write("Levels/2", c.json);
        std::string err = ErrorOf("Levels/2");
        // Expected texts are matched as substrings and some leave the file out, so its name is
        // checked separately for every case.
        EXPECT_NE(err.find("Levels/2.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.json << " -> " << err;
    }
    EXPECT_NE(ErrorOf("Levels/99").find("Levels/99.json: the data asset \"Levels/99\" is missing"), std::string::npos);
}

} // namespace

namespace {

// A data file at the size bound is read; one byte past it is refused unread, with the bound.
TEST_F(ResourcesTest, ADataFilePastItsSizeBoundIsRefused) {
    const std::string frame = R"({"length": 1, "items": [], "pad": ""})";
    // The frame is 37 bytes with an empty pad, so 4194304 - 37 = 4194267 spaces bring the file
    // exactly to the bound. Level never asks for "pad", and such a field doesn't stop the load.
    const std::string pad(JsonParser::maxFileBytes - frame.size(), ' ');
    Write("Levels/3", R"({"length": 1, "items": [], "pad": ")" + pad + "\"}");
    EXPECT_EQ(fs::file_size(root / "Levels/3.json"), JsonParser::maxFileBytes);
    EXPECT_EQ(Resources::Load<Level>("Levels/3").length, 1);
    // The extra space is inside the string, so the JSON stays valid and size is the only ground
    // for refusal.
    Write("Levels/3", R"({"length": 1, "items": [], "pad": ")" + pad + " \"}");
    EXPECT_EQ(ErrorOf("Levels/3"),
              (root / "Levels/3.json").string() + ": is larger than the 4194304 bytes a data file may hold");
}

TEST_F(ResourcesTest, SpritesOfASheetInSlicingOrder) {
    // Eight by four pixels of four bytes each. Red is the first byte of a pixel: for x = 5, y = 1
    // it is byte (8 + 5) * 4 = 52, which the loop clears.
    std::vector<std::uint8_t> px(8 * 4 * 4, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) px[static_cast<size_t>(y * 8 + x) * 4] = 0; // right half has no red
    ASSERT_TRUE(Image(8, 4, px).SavePng(root / "Sheet.png"));
    // B comes first although its name sorts later and its rect lies further right, so only the
    // file's order gives B, A. Four pixels at 4 pixels per unit make a world size of 1.
    Write("Sheet.sprites", R"({"pixelsPerUnit": 4, "sprites": [{"name": "B", "rect": [4, 0, 4, 4]},
                                                                 {"name": "A", "rect": [0, 0, 4, 4]}]})");
    auto sprites = Resources::LoadAllSprites("Sheet");
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->name, "B");
    EXPECT_EQ(sprites[1]->name, "A");
    EXPECT_EQ(sprites[0]->WorldSize(), Vector2(1.0f, 1.0f));
    // The coordinates are those of the whole sheet: a sprite refers to the full picture and its
    // rect, not to a cropped copy.
    EXPECT_EQ(sprites[0]->image->PixelAt(5, 1).r, 0.0f);
    EXPECT_EQ(sprites[0]->image, Resources::LoadSprite("Sheet")->image); // decoded once
    EXPECT_EQ(Resources::LoadSprite("Sheet")->name, "B");

    // Starting at 6 and 4 wide, the rect ends at 10, past the sheet's width of 8.
    Write("Sheet.sprites", R"({"sprites": [{"name": "X", "rect": [6, 0, 4, 4]}]})");
    EXPECT_THROW(
        {
            try {
                Resources::LoadAllSprites("Sheet");
            } catch (const DataError& e) {
                EXPECT_NE(std::string(e.what()).find("Sheet.sprites.json: sprites[0].rect: lies outside"),
                          std::string::npos)
                    << e.what();
                // Rethrown so that EXPECT_THROW still sees the DataError after its message has
                // been checked.
                throw;
            }
        },
        DataError);
    std::ofstream(root / "Broken.png") << "not a png";
    EXPECT_THROW(Resources::LoadSprite("Broken"), DataError);
    EXPECT_THROW(Resources::LoadSprite("Missing"), DataError);
}

} // namespace

namespace {

// Loads in Awake, so every scene load that creates the object asks for the picture again.
struct Shows : Component {
    std::shared_ptr<const Image> picture;
    void Awake() override { picture = Resources::LoadImage("Pic"); }
};

// A picture is decoded once a process: a reload, a scene that no longer shows it and a new engine
// all get the same decoded copy, until the file changes on disk.
TEST_F(ResourcesTest, APictureIsDecodedOnceAProcessUntilItsFileChanges) {
    ASSERT_TRUE(Image(2, 2, std::vector<std::uint8_t>(16, 9)).SavePng(root / "Pic.png"));
    // The scene builder captures this by reference, so changing it alters what later loads build
    // without registering another scene.
    bool show = true;
    int index = SceneManager::Register("S", [&] {
        if (show) GameObject::Create("o")->AddComponent<Shows>();
    });
    e->LoadSceneNow(index);
    // A raw pointer, so the test holds no share of the picture that would keep it alive once the
    // scene stops showing it.
    const Image* first = Resources::LoadImage("Pic").get();
    e->LoadSceneNow(index);
    EXPECT_EQ(Resources::LoadImage("Pic").get(), first);
    show = false;
    e->LoadSceneNow(index);
    EXPECT_EQ(Resources::LoadImage("Pic").get(), first);
    {
        EngineOptions o;
        o.store = std::make_unique<MemoryStoreBackend>();
        o.resourcesRoot = root;
        Engine second(std::move(o));
        EXPECT_EQ(Resources::LoadImage("Pic").get(), first);
    }

    // The new picture differs in both size and colour, so a stale copy would fail either check
    // below.
    ASSERT_TRUE(Image(3, 1, std::vector<std::uint8_t>(12, 200)).SavePng(root / "Pic.png"));
    auto changed = Resources::LoadImage("Pic");
    EXPECT_EQ(changed->Width(), 3);
    EXPECT_EQ(changed->PixelAt(0, 0).r, 200.0f / 255.0f);
    fs::remove(root / "Pic.png");
    // A copy decoded earlier must not stand in for a file that is gone.
    EXPECT_THROW(Resources::LoadImage("Pic"), DataError);
}

// The sprites of a sheet are cut once and shared, and cut again when the slicing file changes.
TEST_F(ResourcesTest, ASheetIsCutOnceUntilItsSlicingFileChanges) {
    ASSERT_TRUE(Image(8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 255)).SavePng(root / "Sheet.png"));
    Write("Sheet.sprites", R"({"sprites": [{"name": "A", "rect": [0, 0, 4, 4]}]})");
    auto first = Resources::LoadAllSprites("Sheet");
    // Compares shared pointers, so both calls must return the very same sprite object, not an
    // equal one.
    EXPECT_EQ(Resources::LoadSprite("Sheet"), first.front());
    Write("Sheet.sprites", R"({"sprites": [{"name": "Wide", "rect": [0, 0, 8, 4]}]})");
    auto recut = Resources::LoadAllSprites("Sheet");
    EXPECT_EQ(recut.front()->name, "Wide");
    EXPECT_EQ(recut.front()->image, first.front()->image); // the picture itself is unchanged
    fs::remove(root / "Sheet.sprites.json");
    EXPECT_EQ(Resources::LoadSprite("Sheet")->rect, Vector4(0, 0, 8, 4)); // the whole picture
}

} // namespace

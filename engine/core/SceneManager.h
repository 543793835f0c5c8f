#pragma once
// Scenes: builders registered by index (in order) and name; loading happens at the end of the frame.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// The scene registry and load request of one engine.
struct SceneRegistry {
    struct Entry {
        std::string name;
        std::function<void()> build;
    };
    std::vector<Entry> scenes;
    int activeIndex = -1;
    int pendingIndex = -1;
    /// Scene loads carried out so far; work tied to a load ends when this moves on.
    std::uint64_t loads = 0;
};

class SceneManager {
public:
    /// Registers a scene builder; returns its build index (0, 1, ...).
    static int Register(std::string name, std::function<void()> build);
    /// Requests a load by index or name; it is carried out at the end of this frame.
    static void LoadScene(int index);
    static void LoadScene(const std::string& name);
    static int ActiveSceneIndex();
    static std::string ActiveSceneName();
    static int SceneCount();
};

} // namespace engine

#pragma once
// Interface helpers.
namespace engine {
class LayoutGroup;
}

namespace VornTemplate::Extensions {

class UIExtensions {
public:
    /// Forces every canvas to update, then lays the group's children out again at once.
    static void UpdateLayout(engine::LayoutGroup* layoutGroup);
};

} // namespace VornTemplate::Extensions

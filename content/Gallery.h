#pragma once
// The gallery: every shipped model on a labelled grid, so the look of the whole game can be judged in
// one picture. Each animal's full mutant stands in its idle pose; every other model stands as made.
namespace content {

inline constexpr const char* galleryName = "Gallery";

class Gallery {
public:
    /// Builds the gallery into the scene being loaded.
    static void Build();
    /// Registers the gallery scene with the current engine; returns its build index.
    static int Register();
};

} // namespace content

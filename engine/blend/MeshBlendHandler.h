#pragma once
// One aspect of a mesh blend (shape, material ...), driven by its converter.

namespace engine {

class MeshBlendConverter;

class MeshBlendHandler {
public:
    virtual ~MeshBlendHandler() = default;
    /// Reads what the blend starts from; called once, when the handler is added.
    virtual void Begin(MeshBlendConverter& converter) = 0;
    /// Shows the blend at `fraction` (0: the old look, 1: the new one).
    virtual void Apply(MeshBlendConverter& converter, float fraction) = 0;
    /// Gives the old meshes back the look they had before the blend.
    virtual void Revert(MeshBlendConverter& converter) = 0;
};

} // namespace engine

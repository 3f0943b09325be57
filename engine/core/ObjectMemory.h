#pragma once
// Memory for scene objects and components.
//
// A ball is a tree of some forty objects and components, made together and mostly destroyed
// together, and a long chain has a hundred thousand of them. Taken from the general heap, each
// would be a separate block with its own header among everything else. Here they are cut one
// after another from large blocks, so the parts of one ball lie side by side, and a freed place
// is kept for the next object of its size. Each object starts a cache line: the fields that
// classes put first for the frame's walks share the line of the object's header. Like the
// liveness slots, this memory serves one thread.
#include <cstddef>

namespace Engine::ObjectMemory {

void* Take(std::size_t size);
void Give(void* memory, std::size_t size) noexcept;

} // namespace Engine::ObjectMemory

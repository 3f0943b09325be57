#pragma once
// Particle systems and line renderers (lightning bolts draw through theirs).
//
// Particles are soft dots of light, added to what lies under them, fading and shrinking as
// they age. A line is a strip of its width across the view; an opaque one (a gutter) reads as a
// channel with a lit and a shaded wall, a transparent one (a bolt) glows: a wide faint halo
// under a bright core. Either is textured along its length when its material has a texture.
namespace Engine {

class Renderer;
class ViewProjection;
struct DrawContext;

// Draws the renderer when it is a particle system or a line renderer; true when it was one.
bool DrawEffectRenderer(const Renderer& renderer, const ViewProjection& view, DrawContext& context);

} // namespace Engine

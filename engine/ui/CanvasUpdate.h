#pragma once
// Brings a world's UI up to date, parents before children: places the root canvases, moves
// sliders' fills and handles to their values, lays out the size fitters and the layout
// groups, and refreshes every rectangle so that the transforms of UI nodes hold their
// laid-out places (see RectTransform.h).
namespace Engine {

class World;

void UpdateCanvases(World& world);

} // namespace Engine

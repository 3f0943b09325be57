#pragma once
// The size of the screen in pixels, as the host reports it.
//
// Hosts set the size of their window or display; tests set the size they need. Until then
// (and after ResetAllStatics()) the screen is a 1080 x 1920 portrait phone screen.
// Screen coordinates run from the bottom-left corner, x to the right and y up, in pixels.
namespace Engine::Screen {

int Width();
int Height();
// Sizes below one pixel are taken as one pixel, so aspect ratios stay finite.
void SetResolution(int width, int height);

} // namespace Engine::Screen

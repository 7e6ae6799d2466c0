#pragma once

#include <QImage>

#include <string_view>

// A 5 x 7 pixel font with the few characters the evidence picture writes:
// digits, space and the letters of "X", "Y", "R" and "Cog". Drawn pixel by
// pixel, so it needs no font files, no display and no application object.
inline constexpr int GlyphWidth = 5;
inline constexpr int GlyphHeight = 7;
inline constexpr int GlyphAdvance = GlyphWidth + 1;

// Draws `text` with its top-left corner at (left, top) in `colour`; pixels
// outside the image are dropped. Characters without a glyph leave a blank.
void DrawPixelText(QImage& image, int left, int top, std::string_view text, QRgb colour);

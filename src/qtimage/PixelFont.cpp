/*
 * Draws short texts into a QImage from a table of one-bit glyph rows. Each character is looked up
 * by a linear search and its set bits are painted one pixel at a time, while clear bits leave the
 * image untouched. There is no state between calls, and the text stays on one line.
 */
#include "PixelFont.h"

#include <array>
#include <cstdint>

namespace {

// One row per byte, the leftmost pixel in bit 4.
struct Glyph {
    char character;
    std::array<std::uint8_t, GlyphHeight> rows;
};

constexpr Glyph Glyphs[] = {
    {'0', {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110}},
    {'1', {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {'2', {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111}},
    {'3', {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110}},
    {'4', {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010}},
    {'5', {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110}},
    {'6', {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110}},
    {'7', {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000}},
    {'8', {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110}},
    {'9', {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100}},
    {'C', {0b01110, 0b10001, 0b10000, 0b10000, 0b10000, 0b10001, 0b01110}},
    {'R', {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001}},
    {'X', {0b10001, 0b10001, 0b01010, 0b00100, 0b01010, 0b10001, 0b10001}},
    {'Y', {0b10001, 0b10001, 0b01010, 0b00100, 0b00100, 0b00100, 0b00100}},
    {'g', {0b00000, 0b01111, 0b10001, 0b10001, 0b01111, 0b00001, 0b01110}},
    {'o', {0b00000, 0b00000, 0b01110, 0b10001, 0b10001, 0b10001, 0b01110}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
};

const Glyph* FindGlyph(char c)
{
    for (const Glyph& glyph : Glyphs) {
        if (glyph.character == c)
            return &glyph;
    }
    // The caller takes null as nothing to draw, which differs from the space glyph only in
    // skipping the pixel loops.
    return nullptr;
}

void DrawGlyph(QImage& image, int left, int top, const Glyph& glyph, QRgb colour)
{
    for (int row = 0; row < GlyphHeight; ++row) {
        for (int column = 0; column < GlyphWidth; ++column) {
            // Column 0 shifts by 4 and so reads bit 4, column 4 shifts by 0. Row 1 of 'C',
            // 0b10001, therefore sets columns 0 and 4.
            const bool set = (glyph.rows[row] >> (GlyphWidth - 1 - column)) & 1U;
            if (set && image.valid(left + column, top + row))
                image.setPixel(left + column, top + row, colour);
        }
    }
}

}  // namespace

void DrawPixelText(QImage& image, int left, int top, std::string_view text, QRgb colour)
{
    for (const char c : text) {
        if (const Glyph* glyph = FindGlyph(c))
            DrawGlyph(image, left, top, *glyph, colour);
        // Advances for unknown characters too, so later ones keep their places: in "X?Y" the Y
        // starts at left + 12.
        left += GlyphAdvance;
    }
}

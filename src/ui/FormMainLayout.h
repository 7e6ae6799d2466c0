/*
 * Holds the window's geometry as compile-time data, with one table row per control giving its
 * name, kind, caption, rectangle and font size. PixelRect turns a row's rectangle into pixels
 * through TwipsToPixels. AllOnWholePixels walks the same table during compilation, so a coordinate
 * that would lose a fraction in that division stops the build instead of shifting a control.
 */
#pragma once

#include <array>
#include <string_view>

#include <QRect>
#include <QSize>

// The window's definition: caption, client area and every control, in twips
// measured from the client area's top-left corner. 15 twips make one pixel at
// 96 dots per inch.
inline constexpr int TwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips)
{
    // Integer division drops the remainder: 2160 gives 144, and so would 2170. Only multiples of
    // 15 convert exactly.
    return twips / TwipsPerPixel;
}

inline constexpr std::string_view FormMainCaption = "Kalun H8 Suite  COG";
inline constexpr int ClientWidthTwips = 4680;
inline constexpr int ClientHeightTwips = 3975;
inline constexpr QSize ClientSize{TwipsToPixels(ClientWidthTwips), TwipsToPixels(ClientHeightTwips)};

enum class ControlKind { Picture, TextField, Button, Label };

// The Japanese proportional Gothic face of the labels and the frame number,
// then the faces that stand in for it where it is missing; after them the
// platform's default face.
inline constexpr std::array<std::string_view, 3> GothicFaces{"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic"};
inline constexpr double LabelPointSize = 11.25;
inline constexpr double FileNamePointSize = 12.0;
// A marker rather than a size: a row holding it does not ask for a Gothic face.
inline constexpr double DefaultFont = 0.0;

struct ControlDefinition {
    // The views do not own their text. The table's rows point at string literals, which last as
    // long as the program; a row built from a temporary string would be left dangling.
    std::string_view name;
    ControlKind kind;
    std::string_view caption;
    int left, top, width, height;  // twips
    double gothicPointSize;        // DefaultFont: the platform's default font

    constexpr QRect PixelRect() const
    {
        // The four values are converted separately, so the far edges are exact only when position
        // and size are both whole pixels. PictureCog's 2160, 120, 1500, 1140 become 144, 8, 100,
        // 76.
        return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
    }
    constexpr bool OnWholePixels() const
    {
        return left % TwipsPerPixel == 0 && top % TwipsPerPixel == 0 && width % TwipsPerPixel == 0 &&
               height % TwipsPerPixel == 0;
    }
};

// In the order the window defines them, which is also the Tab order.
inline constexpr std::array<ControlDefinition, 26> FormMainControls{{
    {"PictureCog", ControlKind::Picture, "", 2160, 120, 1500, 1140, DefaultFont},
    {"PictureSumX", ControlKind::Picture, "", 2160, 1320, 1500, 660, DefaultFont},
    {"PictureSumY", ControlKind::Picture, "", 3720, 120, 660, 1140, DefaultFont},
    {"TextCogR", ControlKind::TextField, "", 3600, 3480, 855, 270, DefaultFont},
    {"TextCogY", ControlKind::TextField, "", 3600, 3120, 855, 270, DefaultFont},
    {"TextCogX", ControlKind::TextField, "", 3600, 2760, 855, 270, DefaultFont},
    {"CommandExit", ControlKind::Button, "Exit", 3600, 2160, 975, 375, DefaultFont},
    {"TextCircleX", ControlKind::TextField, "", 1920, 2760, 855, 270, DefaultFont},
    {"TextCircleY", ControlKind::TextField, "", 1920, 3120, 855, 270, DefaultFont},
    {"TextR", ControlKind::TextField, "", 1920, 3480, 855, 270, DefaultFont},
    {"TextFileName", ControlKind::TextField, "001", 120, 2160, 855, 375, FileNamePointSize},
    {"CommandLoad", ControlKind::Button, "Load", 1200, 2160, 975, 375, DefaultFont},
    {"CommandCog", ControlKind::Button, "Cog", 2400, 2160, 975, 375, DefaultFont},
    {"TextV", ControlKind::TextField, "", 480, 3480, 855, 270, DefaultFont},
    {"TextU", ControlKind::TextField, "", 480, 3120, 855, 270, DefaultFont},
    {"TextY", ControlKind::TextField, "", 480, 2760, 855, 270, DefaultFont},
    {"PictureKalun", ControlKind::Picture, "", 240, 120, 1500, 1140, DefaultFont},
    {"LabelCogR", ControlKind::Label, "CogR", 3000, 3480, 495, 255, LabelPointSize},
    {"LabelCogY", ControlKind::Label, "CogY", 3000, 3120, 495, 255, LabelPointSize},
    {"LabelCogX", ControlKind::Label, "CogX", 3000, 2760, 495, 255, LabelPointSize},
    {"LabelCircleX", ControlKind::Label, "X", 1560, 2760, 255, 255, LabelPointSize},
    {"LabelCircleY", ControlKind::Label, "Y", 1560, 3120, 255, 255, LabelPointSize},
    {"LabelR", ControlKind::Label, "R", 1560, 3480, 255, 255, LabelPointSize},
    {"LabelV", ControlKind::Label, "V", 120, 3480, 255, 255, LabelPointSize},
    {"LabelU", ControlKind::Label, "U", 120, 3120, 255, 255, LabelPointSize},
    {"LabelY", ControlKind::Label, "Y", 120, 2760, 255, 255, LabelPointSize},
}};

constexpr bool AllOnWholePixels()
{
    // The table's length is written out, so removing a row without lowering it leaves an empty row
    // of zeros, which passes this test.
    for (const ControlDefinition& control : FormMainControls)
        if (!control.OnWholePixels())
            return false;
    // The client area is not a row of the table, so it is tested separately.
    return ClientWidthTwips % TwipsPerPixel == 0 && ClientHeightTwips % TwipsPerPixel == 0;
}
// A row with a left of 125, for example, fails here, since 125 % 15 is 5.
static_assert(AllOnWholePixels());
// 4680 / 15 is 312 and 3975 / 15 is 265. A deliberate change of the client area must be repeated
// here.
static_assert(ClientSize == QSize(312, 265));

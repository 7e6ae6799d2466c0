#include "SynthScene.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <vector>

#include "FrameName.h"
#include "SynthCanvas.h"
#include "SynthLitScene.h"
#include "SynthPaint.h"
#include "SynthRandom.h"

namespace {

constexpr std::array<SceneKind, ScenePatternLength> Pattern{
    SceneKind::Ball,     SceneKind::Ball, SceneKind::EdgeBall, SceneKind::NoBall,   SceneKind::Ball,
    SceneKind::FlatBar,  SceneKind::Ball, SceneKind::TwoBlobs, SceneKind::Ball,     SceneKind::TinyBall,
};

// Radii of each kind (see SceneKind). Balls start at 5: from radius 4 down the
// detector's busy runs come out at radius 2 or less and the ball isn't counted.
constexpr int BallRadiusMin = 5, BallRadiusMax = 20;
constexpr int EdgeRadiusMin = 8, EdgeRadiusMax = 18;
constexpr int EdgeOverhangMin = 3;
constexpr int DecoyRadiusMin = 6, DecoyRadiusMax = 16;
constexpr int BlobRadiusMin = 5, BlobRadiusMax = 10;
constexpr int BlobGapMin = 4;
constexpr int TinyRadiusMin = 2, TinyRadiusMax = 3;
// A bar of thickness t and length l gives the detector a radius near
// (t + l) / 4 and a count of about l along its middle, more than 3 x that
// radius when l > 3t; 4t + 8 leaves room for frayed ends. Rows of the bar
// need 4 or more matches to be busy; a standing bar loses up to three columns of
// them to the shared chroma at its sides, so it is drawn thicker.
constexpr int BarThicknessMin = 4, BarThicknessMax = 6;
constexpr int StandingBarExtra = 3;
constexpr int BarLengthMargin = 8;

// A decoy keeps this many pixels clear of everything else drawn, so its soft
// edge never touches another object.
constexpr int DecoyClearance = 2;
constexpr int NearDecoyRadiusMin = 5, NearDecoyRadiusMax = 12;
// Places tried for a decoy before a frame too full for one goes without.
constexpr int DecoyPlaceAttempts = 50;

// A rectangle of pixels, inclusive: what an object drawn covers.
struct Area {
    int left, top, right, bottom;

    bool Overlaps(const Area& other, int clearance) const
    {
        return left <= other.right + clearance && other.left <= right + clearance &&
               top <= other.bottom + clearance && other.top <= bottom + clearance;
    }
};

// Pixels a ball of radius r at (x, y) may touch, its soft edge included.
Area BallArea(int x, int y, int r)
{
    return Area{x - r - 1, y - r - 1, x + r + 1, y + r + 1};
}

// What one frame is drawn with, and the areas drawn so far.
struct Drawing {
    SynthRandom& random;
    SynthCanvas& canvas;
    SynthScene& scene;
    const SynthOptions& options;
    std::vector<Area> drawn;
    LitScene* lit = nullptr;  // set for a lit scene, which paints in linear light
};

// The look of the target: the default look, with the chroma asked for (the
// same over body and highlight, so only the luma shades).
BallLook AskedTargetLook(Drawing& drawing)
{
    BallLook look = TargetBallLook(drawing.random);
    if (drawing.options.targetU)
        look.body.U = look.highlight.U = *drawing.options.targetU;
    if (drawing.options.targetV)
        look.body.V = look.highlight.V = *drawing.options.targetV;
    return look;
}

void PaintTargetBall(Drawing& drawing, int x, int y, int r)
{
    if (drawing.lit)
        drawing.lit->PaintBall(x, y, r, drawing.lit->TargetAlbedo());
    else
        PaintBall(drawing.canvas, x, y, r, AskedTargetLook(drawing));
}

Circle CircleOf(int x, int y, int r)
{
    return Circle{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(r)};
}

std::string At(int x, int y)
{
    return std::to_string(x) + ", " + std::to_string(y);
}

// A ball of radius r wholly inside the frame, at a random place.
void PlaceInside(SynthRandom& random, int r, int& x, int& y)
{
    x = random.Between(r, FrameWidth - 1 - r);
    y = random.Between(r, FrameHeight - 1 - r);
}

void DrawBall(Drawing& drawing, int radiusMin, int radiusMax)
{
    auto& [random, canvas, scene, options, drawn, lit] = drawing;
    const int r = random.Between(radiusMin, radiusMax);
    int x = 0, y = 0;
    PlaceInside(random, r, x, y);
    PaintTargetBall(drawing, x, y, r);
    drawn.push_back(BallArea(x, y, r));
    scene.truth = CircleOf(x, y, r);
    scene.detail = "ball r " + std::to_string(r) + " at " + At(x, y);
}

void DrawEdgeBall(Drawing& drawing)
{
    auto& [random, canvas, scene, options, drawn, lit] = drawing;
    static constexpr std::array<const char*, 4> EdgeNames{"left", "right", "top", "bottom"};
    const int r = random.Between(EdgeRadiusMin, EdgeRadiusMax);
    const int edge = random.Between(0, 3);
    const int inset = random.Between(0, r - EdgeOverhangMin);
    int x = 0, y = 0;
    PlaceInside(random, r, x, y);
    if (edge == 0)
        x = inset;
    else if (edge == 1)
        x = FrameWidth - 1 - inset;
    else if (edge == 2)
        y = inset;
    else
        y = FrameHeight - 1 - inset;
    PaintTargetBall(drawing, x, y, r);
    drawn.push_back(BallArea(x, y, r));
    scene.truth = CircleOf(x, y, r);
    scene.detail = "ball r " + std::to_string(r) + " at " + At(x, y) + ", over the " + EdgeNames[edge] + " edge";
}

void DrawNoBall(Drawing& drawing)
{
    auto& [random, canvas, scene, options, drawn, lit] = drawing;
    scene.detail = "background only";
    if (random.Between(0, 1) == 0)
        return;
    const int r = random.Between(DecoyRadiusMin, DecoyRadiusMax);
    int x = 0, y = 0;
    PlaceInside(random, r, x, y);
    if (drawing.lit)
        drawing.lit->PaintBall(x, y, r, LitScene::DecoyAlbedo(random));
    else
        PaintBall(canvas, x, y, r, DecoyBallLook(random));
    drawn.push_back(BallArea(x, y, r));
    scene.detail = (lit ? "decoy ball r " : "red decoy ball r ") + std::to_string(r) + " at " + At(x, y);
}

void DrawFlatBar(Drawing& drawing)
{
    auto& [random, canvas, scene, options, drawn, lit] = drawing;
    const bool horizontal = random.Between(0, 1) == 0;
    const int extra = horizontal ? 0 : StandingBarExtra;
    const int thickness = random.Between(BarThicknessMin + extra, BarThicknessMax + extra);
    const int room = horizontal ? FrameWidth : FrameHeight;
    const int length = random.Between(4 * thickness + BarLengthMargin, room - 4);
    const int width = horizontal ? length : thickness;
    const int height = horizontal ? thickness : length;
    const int left = random.Between(0, FrameWidth - width);
    const int top = random.Between(0, FrameHeight - height);
    const int right = left + width - 1;
    const int bottom = top + height - 1;
    if (drawing.lit)
        drawing.lit->PaintBar(left, top, right, bottom, drawing.lit->TargetAlbedo());
    else
        PaintBar(canvas, left, top, right, bottom, AskedTargetLook(drawing));
    drawn.push_back(Area{left, top, right, bottom});
    scene.detail = "bar " + std::to_string(width) + " x " + std::to_string(height) + " at " + std::to_string(left) +
                   ".." + std::to_string(right) + ", " + std::to_string(top) + ".." + std::to_string(bottom);
}

// Two balls of radius r with their centres `distance` or more apart along
// one axis, so that they neither touch nor share the axis's busy runs.
void PlaceApart(SynthRandom& random, int r, int room, int& first, int& second)
{
    const int distance = 2 * r + BlobGapMin;
    first = random.Between(r, room - 1 - r - distance);
    second = random.Between(first + distance, room - 1 - r);
}

void DrawTwoBlobs(Drawing& drawing)
{
    auto& [random, canvas, scene, options, drawn, lit] = drawing;
    const int r = random.Between(BlobRadiusMin, BlobRadiusMax);
    const int arrangement = random.Between(0, 2);  // side by side, stacked, diagonal
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PlaceInside(random, r, x1, y1);
    x2 = x1;
    y2 = y1;
    if (arrangement != 1)
        PlaceApart(random, r, FrameWidth, x1, x2);
    if (arrangement != 0)
        PlaceApart(random, r, FrameHeight, y1, y2);
    if (arrangement == 2 && random.Between(0, 1) == 0)
        std::swap(y1, y2);  // rising as well as falling diagonals
    if (drawing.lit) {
        PaintTargetBall(drawing, x1, y1, r);
        PaintTargetBall(drawing, x2, y2, r);
    } else {
        const BallLook look = AskedTargetLook(drawing);
        PaintBall(canvas, x1, y1, r, look);
        PaintBall(canvas, x2, y2, r, look);
    }
    drawn.push_back(BallArea(x1, y1, r));
    drawn.push_back(BallArea(x2, y2, r));
    scene.detail = "balls r " + std::to_string(r) + " at " + At(x1, y1) + " and " + At(x2, y2);
}

void DrawScene(Drawing& drawing)
{
    switch (drawing.scene.kind) {
    case SceneKind::Ball:
        return DrawBall(drawing, BallRadiusMin, BallRadiusMax);
    case SceneKind::EdgeBall:
        return DrawEdgeBall(drawing);
    case SceneKind::NoBall:
        return DrawNoBall(drawing);
    case SceneKind::FlatBar:
        return DrawFlatBar(drawing);
    case SceneKind::TwoBlobs:
        return DrawTwoBlobs(drawing);
    case SceneKind::TinyBall:
        return DrawBall(drawing, TinyRadiusMin, TinyRadiusMax);
    }
}

double ClampedChroma(double value)
{
    return std::clamp(value, 0.0, 255.0);
}

// A place for a ball of radius r that clears everything drawn; false when
// none of DecoyPlaceAttempts tries found one.
bool PlaceClear(Drawing& drawing, int r, int& x, int& y)
{
    for (int attempt = 0; attempt < DecoyPlaceAttempts; ++attempt) {
        PlaceInside(drawing.random, r, x, y);
        const Area area = BallArea(x, y, r);
        if (std::none_of(drawing.drawn.begin(), drawing.drawn.end(),
                         [&area](const Area& other) { return area.Overlaps(other, DecoyClearance); }))
            return true;
    }
    return false;
}

// A red or yellow ball where it clears everything drawn.
void DrawLitDecoy(Drawing& drawing)
{
    auto& [random, canvas, scene, options, drawn, lit] = drawing;
    const LinearRgb albedo = LitScene::DecoyAlbedo(random);
    const int r = random.Between(NearDecoyRadiusMin, NearDecoyRadiusMax);
    int x = 0, y = 0;
    if (!PlaceClear(drawing, r, x, y))
        return;
    lit->PaintBall(x, y, r, albedo);
    drawn.push_back(BallArea(x, y, r));
    scene.detail += "; decoy r " + std::to_string(r) + " at " + At(x, y);
}

// A ball of the target's look with its chroma moved DecoyChromaDistance away
// in U or in V, either way, where it clears everything drawn.
void DrawNearDecoy(Drawing& drawing)
{
    if (drawing.lit)
        return DrawLitDecoy(drawing);
    auto& [random, canvas, scene, options, drawn, lit] = drawing;
    BallLook look = AskedTargetLook(drawing);
    const int direction = random.Between(0, 3);
    const double shift = direction % 2 == 0 ? DecoyChromaDistance : -DecoyChromaDistance;
    double& moved = direction < 2 ? look.body.U : look.body.V;
    moved = ClampedChroma(moved + shift);
    (direction < 2 ? look.highlight.U : look.highlight.V) = moved;
    const int r = random.Between(NearDecoyRadiusMin, NearDecoyRadiusMax);
    int x = 0, y = 0;
    if (!PlaceClear(drawing, r, x, y))
        return;
    PaintBall(canvas, x, y, r, look);
    drawn.push_back(BallArea(x, y, r));
    scene.detail += "; decoy r " + std::to_string(r) + " at " + At(x, y) + ", U " +
                    std::to_string(static_cast<int>(look.body.U)) + " V " +
                    std::to_string(static_cast<int>(look.body.V));
}

// Each frame has its own generator, so frame n is the same whatever the count.
SynthRandom FrameRandom(std::uint64_t seed, int number)
{
    SynthRandom mixer(seed);
    return SynthRandom(mixer.Next() ^ (static_cast<std::uint64_t>(number) * 0xD1B54A32D192ED03ULL));
}

}  // namespace

SceneKind KindOfFrame(int number)
{
    const int slot = ((number - 1) % ScenePatternLength + ScenePatternLength) % ScenePatternLength;
    return Pattern[static_cast<std::size_t>(slot)];
}

SceneKind KindOfFrame(int number, const std::vector<SceneKind>& kinds)
{
    std::vector<SceneKind> pattern;
    std::copy_if(Pattern.begin(), Pattern.end(), std::back_inserter(pattern), [&kinds](SceneKind kind) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    });
    if (pattern.empty())
        return KindOfFrame(number);
    const int length = static_cast<int>(pattern.size());
    const int slot = ((number - 1) % length + length) % length;
    return pattern[static_cast<std::size_t>(slot)];
}

std::string_view KindName(SceneKind kind)
{
    switch (kind) {
    case SceneKind::Ball:
        return "ball";
    case SceneKind::EdgeBall:
        return "edge ball";
    case SceneKind::NoBall:
        return "no ball";
    case SceneKind::FlatBar:
        return "flat bar";
    case SceneKind::TwoBlobs:
        return "two blobs";
    case SceneKind::TinyBall:
        break;
    }
    return "tiny ball";
}

std::optional<SceneKind> KindNamed(std::string_view name)
{
    for (const SceneKind kind : Pattern)
        if (KindName(kind) == name)
            return kind;
    return std::nullopt;
}

SynthScene MakeScene(std::uint64_t seed, int number, const SynthOptions& options)
{
    SynthRandom random = FrameRandom(seed, number);
    SynthScene scene;
    scene.kind = KindOfFrame(number, options.kinds);
    SynthCanvas canvas;
    std::optional<LitScene> lit;
    if (options.lit) {
        lit.emplace(random, options.light, options.litTarget);
        lit->PaintBackground(random);
    } else {
        PaintBackground(canvas, random);
    }
    Drawing drawing{random, canvas, scene, options, {}, lit ? &*lit : nullptr};
    DrawScene(drawing);
    if (options.decoys)
        DrawNearDecoy(drawing);
    if (lit)
        lit->ToCanvas(canvas);
    canvas.Sample(scene.frame, random);
    SetStoredCircle(scene.frame, scene.truth);
    return scene;
}

std::string SynthFileName(int number)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return FrameFileName(digits);
}

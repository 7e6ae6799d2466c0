#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Circle.h"
#include "FrameData.h"
#include "SynthLitScene.h"

// What a synthetic frame shows. The kind follows from the frame's number
// alone (see KindOfFrame), so the layout of a folder is known without reading it.
enum class SceneKind {
    Ball,      // one target ball, radius 5..20, wholly inside
    EdgeBall,  // one target ball, radius 8..18, 3 or more pixels over an edge
    NoBall,    // background only, half of them with a red decoy ball
    FlatBar,   // a target-coloured bar 4..6 rows high or 7..9 columns wide, over 4 times as long
    TwoBlobs,  // two equal target balls, radius 5..10, apart
    TinyBall,  // one target ball of radius 2 or 3
};

// The number of kinds in the repeating pattern of KindOfFrame.
inline constexpr int ScenePatternLength = 10;

// Frames 1, 2, 3, ... take the kinds ball, ball, edge ball, no ball, ball,
// flat bar, ball, two blobs, ball, tiny ball, and then again from the start.
SceneKind KindOfFrame(int number);

// The same pattern with only the kinds in `kinds` (all when it is empty),
// in the pattern's order and then again from the start.
SceneKind KindOfFrame(int number, const std::vector<SceneKind>& kinds);

// "ball", "edge ball", "no ball", "flat bar", "two blobs", "tiny ball".
std::string_view KindName(SceneKind kind);

// The kind whose KindName is `name`, or none.
std::optional<SceneKind> KindNamed(std::string_view name);

// One synthetic frame. The trailer holds `truth`: the drawn ball for the ball
// kinds (tiny ball included), and 0, 0, 0 for no ball, the flat bar and the two
// blobs, which hold no single ball.
struct SynthScene {
    FrameData frame{};
    SceneKind kind = SceneKind::NoBall;
    Circle truth;
    std::string detail;  // what was drawn, e.g. "bar 40 x 5 at 10..49, 30..34"
};

// How a synthetic set differs from the default one, for tuning colour rules.
struct SynthOptions {
    // The target's chroma, the same over the whole ball (its luma keeps the
    // shading); none keeps the default colours, which the device's rules take.
    std::optional<std::uint8_t> targetU;
    std::optional<std::uint8_t> targetV;
    // One decoy ball per frame whose chroma lies DecoyChromaDistance from the
    // target's in U or in V, never overlapping what the scene drew: rules wider
    // than the target's colour take it for the target.
    bool decoys = false;
    // The kinds drawn (see KindOfFrame); empty: all. Leaving out the kinds the
    // detector cannot get right whatever its colours (tiny balls, edge balls,
    // two blobs) lets agreement measure the colour rules alone.
    std::vector<SceneKind> kinds;
    // A lit scene, as hard as a real recording: an orange ball shaded in
    // linear light (light direction, ambient, specular highlight, antialiased
    // edge) on textured leaves, flowers, wood or sand, with a per-frame
    // exposure gain and white-balance tint and the camera's gamma (see
    // LitScene). The target's colours then follow the light, so targetU and
    // targetV do not apply; decoys are red or yellow balls.
    bool lit = false;
    // The exposure and white balance a lit scene's frames are drawn under.
    SessionLight light;
    // A lit scene's target (ball and bar) in this colour instead of orange:
    // red, green and blue as the camera stores a surface of that colour under
    // full light at gain 1, e.g. 170, 200, 40 for a yellow-green ball.
    std::optional<LitTargetColour> litTarget;

    friend bool operator==(const SynthOptions&, const SynthOptions&) = default;
};

// How far a decoy's chroma lies from the target's, in U or in V.
inline constexpr int DecoyChromaDistance = 18;

// Frame `number` (1 and up) of the synthetic set made from `seed`: the same
// bytes for the same seed, number and options on every machine, whatever the
// count. Default options give the default set.
SynthScene MakeScene(std::uint64_t seed, int number, const SynthOptions& options = {});

// "kalun001.bin" for number 1: at least three digits, as the viewer's first
// frame name has them.
std::string SynthFileName(int number);

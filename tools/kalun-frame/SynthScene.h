#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "FrameData.h"
#include "FrameInput.h"

// What a synthetic frame shows. The kind follows from the frame's number
// alone (see KindOfFrame), so the layout of a folder is known without reading it.
enum class SceneKind {
    Ball,      // one target ball, radius 5..20, wholly inside
    EdgeBall,  // one target ball, radius 8..18, 3 or more pixels over an edge
    NoBall,    // background only, half of them with a red decoy ball
    FlatBar,   // a target-coloured bar 4..6 rows high or 7..9 columns wide, over 4 times as long
    TwoBlobs,  // two equal target balls, radius 5..10, apart
    TinyBall,  // one target ball of radius 1 or 2
};

// The number of kinds in the repeating pattern of KindOfFrame.
inline constexpr int ScenePatternLength = 10;

// Frames 1, 2, 3, ... take the kinds ball, ball, edge ball, no ball, ball,
// flat bar, ball, two blobs, ball, tiny ball, and then again from the start.
SceneKind KindOfFrame(int number);

// "ball", "edge ball", "no ball", "flat bar", "two blobs", "tiny ball".
std::string_view KindName(SceneKind kind);

// One synthetic frame. The trailer holds `truth`: the drawn ball for the ball
// kinds (tiny ball included), and 0, 0, 0 for no ball, the flat bar and the two
// blobs, which hold no single ball.
struct SynthScene {
    FrameData frame{};
    SceneKind kind = SceneKind::NoBall;
    Circle truth;
    std::string detail;  // what was drawn, e.g. "bar 40 x 5 at 10..49, 30..34"
};

// Frame `number` (1 and up) of the synthetic set made from `seed`: the same
// bytes for the same seed and number on every machine, whatever the count.
SynthScene MakeScene(std::uint64_t seed, int number);

// "kalun001.bin" for number 1: at least three digits, as the viewer's first
// frame name has them.
std::string SynthFileName(int number);

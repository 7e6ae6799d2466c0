#pragma once

#include "SynthCanvas.h"
#include "SynthRandom.h"

// How a shaded ball looks: its colour where the light falls flat on it, where
// the light grazes it (the rim) and in its specular highlight.
struct BallLook {
    Yuv body;
    Yuv highlight;
    double rimLuma = 0;   // luma where no light falls
    double lumaSpan = 0;  // luma added where the light falls square on
};

// The target ball: chroma inside the lit rule with a rim luma of at least 50,
// and a highlight whose chroma leaves the lit rule only where its luma is
// well above 140, inside the highlight rule. Sensor noise is allowed for.
BallLook TargetBallLook(SynthRandom& random);

// A red ball whose chroma no rule accepts, alone or mixed with a background.
BallLook DecoyBallLook(SynthRandom& random);

// A textured, unevenly lit background (floor, wall) in one of two colour
// families that no rule accepts, whichever of its bytes the detector combines:
// either every U is above 115 or every V is above 129.
void PaintBackground(SynthCanvas& canvas, SynthRandom& random);

// A ball lit from the upper left, centred on pixel (centreX, centreY), with
// soft edges; the parts off the frame are left out.
void PaintBall(SynthCanvas& canvas, int centreX, int centreY, int radius, const BallLook& look);

// A flat-lit rectangle covering columns left..right and rows top..bottom.
void PaintBar(SynthCanvas& canvas, int left, int top, int right, int bottom, const BallLook& look);

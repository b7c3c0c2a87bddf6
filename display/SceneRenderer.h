// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One frame of the animation, painted off screen into SceneBitmap and handed
// to a sink (the animation window) to show, so the screen never shows a
// half-drawn frame. Runs on the GUI thread only.
//
// A frame, in scene pixels (origin top-left, rectangles left/top included,
// right/bottom excluded), everything clipped to the image:
//   1. silver background (192, 192, 192), visible below the piston;
//   2. grey (128, 128, 128) walls and piston, 20 px thick: left and right
//      walls from BoxTop - 20 down to SceneH, top wall between them,
//      piston from PistonY to PistonY + 20;
//   3. the gas region (BoxLeft, BoxTop, BoxRight, PistonY) black;
//   4. each molecule 1..NbMolecs in table order, at its centre rounded to the
//      nearest integer (halves to even): its Phase's mask ORed in (the
//      footprint turns white), then its frame ANDed in (the footprint takes
//      the colours, the white surroundings change nothing). Molecules
//      1..NbAzote are nitrogen, the others oxygen; a later one covers an
//      earlier one;
//   5. while the control panel is hidden, the blinking ControlBitmap at
//      (SceneW - 26, SceneH - 26): set bits white, clear bits black. BlinkCount
//      runs 1, 2, ..., 14, 0, 1, ...; the icon shows at counts 8..14, so 7
//      frames on and 8 off in a period of 15 (350 ms on, 400 ms off at 50 ms
//      a tick), in the corner where a click brings the panel back;
//   6. while the animation is paused, the word "Pause" in silver, centred
//      in the top wall (rows 0..19 between BoxLeft and BoxRight) and cut to
//      it, so it never covers the gas;
//   7. SceneBitmap handed to the sink.
// No allocation while drawing a frame, as long as nobody else holds a copy
// of SceneBitmap (a shared image would be copied before the first write).

#include <QImage>

// Format_RGB32, SceneW x SceneH once laid out; null before the first layout
// of a show and after a close.
extern QImage SceneBitmap;
// The blink counter, 0..14: 0 at start, kept across frames and shows; only
// DrawScene changes it, and only while the panel is hidden.
extern int BlinkCount;
// True while the control panel is shown; the panel sets it.
extern bool ControlShown;
// True while the animation is paused; the animation window sets it.
extern bool ScenePaused;
// The 25 x 25 two-colour icon (resource "Control"), loaded by the main
// window at start-up. Format_Mono: bit 1 is a set bit. Any other format
// counts non-black pixels as set. Null draws no icon.
extern QImage ControlBitmap;

class SceneSink {
public:
    virtual ~SceneSink() = default;
    // Shows the frame. The image must not be kept beyond the call: a kept
    // copy would make the next frame copy the whole scene first.
    virtual void ShowScene(const QImage &scene) = 0;
};

// Gives SceneBitmap the size w x h (Format_RGB32), re-created only when the
// size changes; 0 or less in either direction leaves it empty.
void SizeSceneBitmap(int w, int h);
void ReleaseSceneBitmap();
// Draws the frame from the gas state and the scaled sprites and hands it to
// sink (may be null). An empty scene or empty sprites draw nothing and are
// no error; the blink counter still advances.
void DrawScene(SceneSink *sink);

// x rounded to the nearest integer, halves to the even one (10.5 -> 10,
// 11.5 -> 12), clamped to +-2^30 so that sprite corners never overflow.
// Molecule positions are 6-byte reals, which a double holds exactly.
int RoundHalfEven(double x);

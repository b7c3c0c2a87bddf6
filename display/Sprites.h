// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The molecule pictures: four frames (one per Phase, the molecule turned by
// 45 degrees counter-clockwise from one to the next) in three columns: the
// mask shared by both species, oxygen (red), nitrogen (blue).
//
// SourceSprites holds the 100 x 100 pictures as stored: masks Format_Mono
// (bit 1 = the molecule's footprint), colour frames Format_Indexed8 on a
// white ground. ScaledSprites holds them shrunk to 2 * MolecRadius px
// (4..100) as Format_RGB32, ready to be blitted: scaled masks white on black.
// Both tables are owned by the animation window: loaded when it shows,
// released when it closes, empty in between.

#include <QImage>

constexpr int SpriteFrameCount = 4;   // rows, indexed by Phase 0..3
constexpr int SpriteSourceSide = 100; // px, the stored pictures
enum SpriteColumn { SpriteMask = 0, SpriteOxygen = 1, SpriteNitrogen = 2 };

extern QImage SourceSprites[SpriteFrameCount][3];
extern QImage ScaledSprites[SpriteFrameCount][3];

// Empties both tables (the scaled one first), then loads the twelve
// sources, masks first, then oxygen, then nitrogen, frames 1 to 4 each.
// ScaledSprites stays empty until the next ScaleSprites.
void LoadSprites();
// Empties the scaled table, then the sources.
void ReleaseSprites();
// Rebuilds ScaledSprites at 2 * MolecRadius px (empty images when that is 0
// or less), then ComputeBounds(), since the molecules' range depends on the
// radius. An image is only re-created when its size changes.
//
// The stretch does no filtering: the source pixels falling on one target
// pixel are combined by bitwise AND of their colours. Shrinking a mask thus
// keeps its white inside the coloured area of its shrunk frame, so no white
// fringe shows around a molecule. The source square is 100 x 100 whatever
// the loaded picture's size: pixels beyond it read as black for a mask
// (no footprint) and white for a colour frame (leaves the scene unchanged).
void ScaleSprites();

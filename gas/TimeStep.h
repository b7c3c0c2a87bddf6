// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One tick of the gas, the impact counter and the time jump.

// Moves every molecule by its velocity, reversing a component whose trial
// position leaves the range (strictly beyond a bound); a trial position
// above MinY is an impact on the top wall. When the counter is shown the
// bar gets ImpactCount, which restarts from 0 once it exceeds ImpactMax.
// With CollisionsFlag set, the molecules then collide (CollideMolecs).
// Every impact also goes into ImpactTotal and its momentum into
// TopMomentumTotal, and the meter plugged in with
// SetTickMeter (if any) samples it once the tick is done, and so does the
// settle watch plugged in with SetTickWatch.
// No allocation: this runs 20 times a second and 1000 times in a jump.
void StepMolecs();
// ImpactMax := NbMolecs div 2, also the counter bar's maximum.
void SetImpactMax();
// 1000 ticks with the timer stopped and nothing drawn, then a beep.
void TimeJump();

constexpr int TimeJumpTicks = 1000;

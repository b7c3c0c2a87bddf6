// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program's own kinds of controls tell a screen reader, beside
// what Qt tells of its standard ones. Installed once, before the windows are
// walked by assistive technology (FluxarProgram does it):
//  - a link label (TSuperLab) is a link named by its text; the "Press"
//    action does what a click does; an inert one (LinkEnabled false, the
//    menu window's " Non utilisé ") is reported unavailable, with no action;
//  - a scroll bar, which Qt leaves nameless, is named by its direction;
//  - a widget whose dynamic property "image" is true (the logo's paint
//    boxes, the charts) is an image: its accessible name says what it is,
//    its accessible description what it shows;
//  - a widget whose dynamic property "decorative" is true (the menu
//    window's bullets beside the links, which say nothing the links do not)
//    is left out of the tree by the plain container it sits in.
// The properties are set in the forms or by the window that makes the widget.

void InstallAccessibleParts();

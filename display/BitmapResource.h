// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own pictures, embedded by fluxar_resources under :/bitmaps.
// They are asked for by the names the program uses ("Oxy1", "Logo",
// "C_Main", "MAINICON"), without regard to case.
//
// Bitmaps are stored as bitmap resources: a BITMAPINFOHEADER (40 bytes or
// more), a palette of 4-byte entries (blue, green, red, unused), the rows
// bottom-up (top-down when the height is negative), each padded to 4 bytes,
// no compression. Cursors and icons are stored as .cur and .ico files.

#include <QByteArrayView>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QString>

// 1 bit per pixel gives Format_Mono (bit 1 = colour 1 of the stored
// palette), 4 and 8 bits give Format_Indexed8 with the stored palette, 24
// and 32 bits Format_RGB32. A missing resource gives a null image.
QImage LoadBitmapResource(const QString &name);
// The first picture of the cursor with its hot spot; the standard arrow
// when the resource is missing. Needs a QGuiApplication.
QCursor LoadCursorResource(const QString &name);
// Every size the icon holds; a null icon when the resource is missing.
QIcon LoadIconResource(const QString &name);

// The readers behind them, for any bytes: anything short, inconsistent or
// of a kind not listed above gives a null image (never a partial one).
QImage DecodeBitmap(QByteArrayView bytes);
// The pictures of a .cur or .ico file, in stored order, as Format_ARGB32;
// hotSpots (if given) receives each picture's hot spot (0, 0 for icons).
QList<QImage> DecodeIconFile(QByteArrayView bytes, QList<QPoint> *hotSpots = nullptr);

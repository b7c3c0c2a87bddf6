// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders the program needs at run time, without a trailing separator.
// Both stay empty until InitPaths has run (the main window's creation).

#include <QString>

// Folder of the running executable; the help and read-me files sit beside
// it. Empty when the executable is in the root folder, so that
// ExeDir + "/Fluxar.hlp" is still right.
extern QString ExeDir;
// Folder of the program that opens the read-me file: on Linux the folder of
// the desktop opener xdg-open as found on PATH, "/usr/bin" when it is not
// found; on Windows the Windows folder ("C:\Windows", native separators),
// where NotePad.exe lives.
extern QString WinDir;

// Sets ExeDir and WinDir. Needs the application object.
void InitPaths();

// The folder part of a file path: cut after the last separator ("/"; on
// Windows also "\" and ":"), then one trailing "/" or "\" removed.
// "/opt/fluxar/fluxar" -> "/opt/fluxar", "/fluxar" -> "", "fluxar" -> "".
QString FolderOf(const QString &filePath);
// WinDir on Linux from the path of xdg-open ("" when it was not found).
QString OpenerFolder(const QString &openerPath);

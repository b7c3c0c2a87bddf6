// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// In a web page (Qt for WebAssembly) the settings folder is a copy in memory
// of the one kept in the browser's IndexedDB (web/storage.js mounts it and
// reads it back before the program starts). After a save, this writes the
// folder back there, in the background. Elsewhere it does nothing: the file
// on disk is the settings.
void KeepSettingsInBrowser();

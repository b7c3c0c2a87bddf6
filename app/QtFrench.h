// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts (context menus of text fields, standard buttons) in French,
// like the rest of the program, whatever the desktop's language: Qt's French
// catalogue from its translations folder (Debian: qt6-translations-l10n),
// or, in the Windows program, from its own resources (:/i18n).

// Installs the catalogue on the application; false when it is missing (the
// texts then stay in English).
bool LoadQtFrench();

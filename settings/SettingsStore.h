// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings store: the user's choices and the placements of the three
// main windows, kept from one run to the next. LoadSettings reads them once
// at start-up into plain globals that every window reads and changes
// directly; SaveSettings writes them all back once at the end.
//
// Where: on Linux one file, $XDG_CONFIG_HOME/P.Quenor/Fluxar.conf (by default,
// and when that variable is not an absolute path, ~/.config/...), in the
// group named by TitleText, so builds with different titles keep separate
// settings in it; on Windows the registry key
// HKEY_CURRENT_USER\Software\P.Quenor\Fluxar\<TitleText>. Below the group,
// six subkeys: "MainF", "DisplayF", "ControlF" (X, Y, W, H, Maxis), "Infos"
// (Auteur, Version: written, never read), "Animation" (NbMolecsIndex,
// SizeMolecsIndex, SpeedMolecsIndex, PCPiston) and "Options" (SplashFlag,
// AttachFlag, CounterFlag, WheelFlag, HintFlag). Every value is a string in
// the forms of SettingValues.h. Two more subkeys belong to the measurement
// window: "MesuresF" (its placement) and "Mesures" (DureeIndex, Placed,
// Zoom); one more to the molecules' collisions: "Chocs" (CollisionsFlag,
// off by default; see Collisions.h).
//
// Values are not range-checked here: the gas model clamps the indexes and
// the piston where it applies them. A missing or unreadable value takes its
// default, silently.
//
// A save into the file replaces it whole or not at all, and a save into the
// registry leaves it as it was when one value fails (see SettingsMedium.h).
// A save that fails is reported once, through the reporter below, and the
// program goes on ending normally: "Erreur de création de la clé MainF" when
// the folder takes no new file (or the registry refuses that subkey),
// "Erreur à définition des données pour 'X'" naming the first value that did
// not reach the disk or the registry.

#include "SettingsMedium.h"
#include "WinPlace.h"

#include <QSettings>
#include <QString>

#include <functional>

// The four options (the other settings variables live with the gas model:
// NbMolecsIndex, SizeMolecsIndex, SpeedMolecsIndex, PCPiston, CounterFlag).
extern bool SplashFlag;  // show the splash window at start; default true
extern bool AttachFlag;  // keep the control panel at the animation's bottom-right corner; default true
extern bool WheelFlag;   // the mouse wheel moves the piston; default true
extern bool HintFlag;    // the control panel shows tooltips; default true

extern TWinPlace MainPlace;     // menu window
extern TWinPlace DisplayPlace;  // animation window
extern TWinPlace ControlPlace;  // control panel (only its position is applied)
extern TWinPlace MesuresPlace;  // measurement window
// The measurement window's duration, index into 1, 5, 10, 30 s; default 2
// (10 s), clamped where it is applied.
extern std::int32_t MesuresDureeIndex;
// Where the measurement window opens until it has been placed once; then
// MesuresPlaced is true and MesuresPlace is where it was left. Placed for the
// first time, it goes beside the animation window (see FirstPlace.h).
constexpr TWinPlace MesuresDesignPlace{60, 40, 880, 660, false};
extern bool MesuresPlaced;  // default: whether a place is stored
// The measurement window's zoom, percent of the program's type size: 100
// to 300; default 100, clamped where it is applied.
extern std::int32_t MesuresZoom;

// Both read TitleText; they build it first if InitBuiltInTexts has not run.
void LoadSettings();
// True when every value reached the store; otherwise the earlier settings are
// left as they were and the failure has been reported.
bool SaveSettings();

// Place from the subkey keyName ("MainF") of the store's group, whose keys
// are "MainF/X" and so on. Defaults 1, 1, 510, 400, false unless given.
void ReadPlace(const QSettings::SettingsMap &store, const QString &keyName, TWinPlace &place,
               const TWinPlace &defaults = DefaultPlace);

// Appends X, Y, W, H, Maxis of place under keyName. A maximised window is
// written as 0, 0, -1, -1: at the next start it is maximised again and its
// restored bounds stay those of its design (ApplyPlace skips W, H <= 0).
void WritePlace(QList<StoredValue> &store, const QString &keyName, TWinPlace place);

// The settings file in use: the one set below, or by default the user's
// standard one. Empty on Windows when the registry is used.
QString SettingsFile();
// The user's standard settings file (honours an absolute XDG_CONFIG_HOME).
QString DefaultSettingsFile();
// Makes the store use this file instead (tests and end-to-end runs); an
// empty path goes back to the default.
void SetSettingsFile(const QString &path);

// Receives the message of a failed save, in French. By default a message box;
// nullptr goes back to the default.
using SettingsReporter = std::function<void(const QString &message)>;
void SetSettingsReporter(SettingsReporter reporter);

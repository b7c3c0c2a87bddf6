// SPDX-License-Identifier: GPL-3.0-or-later
// Linked in front of the program (emcc --pre-js), inside the module, where
// FS, IDBFS and the run dependencies are in scope.
// The settings folder (the XDG one the desktop program uses, under the page's
// home folder) is kept in the browser's IndexedDB: mounted and read back
// before main() starts, so the program finds its files as on the desktop;
// Module.fluxarKeepSettings() writes it back after each save. IndexedDB
// takes the changed files in one transaction: a visit's settings land whole
// or not at all, as the desktop's file does.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
    var folder = '/home/web_user/.config/P.Quenor';
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('fluxar-settings');
    FS.syncfs(true, function (error) {
        // A browser without IndexedDB (some private windows) starts with
        // the default settings, as a first run does.
        if (error)
            console.warn('Fluxar : réglages illisibles dans le stockage du navigateur', error);
        removeRunDependency('fluxar-settings');
    });
});

// One write at a time: a save that comes while one runs is written after it.
Module['fluxarKeepSettings'] = function () {
    if (Module.fluxarSyncing) {
        Module.fluxarSyncAgain = true;
        return;
    }
    Module.fluxarSyncing = true;
    FS.syncfs(false, function done(error) {
        if (error)
            console.warn('Fluxar : réglages non enregistrés dans le stockage du navigateur', error);
        else
            Module.fluxarSettingsKept = (Module.fluxarSettingsKept || 0) + 1;
        if (Module.fluxarSyncAgain) {
            Module.fluxarSyncAgain = false;
            FS.syncfs(false, done);
        } else {
            Module.fluxarSyncing = false;
        }
    });
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's help viewer: a small window that shows the help file, an
// HTML document with one anchor per topic keyword ("Sommaire", "SOFTS",
// "DISPLAY", "CONTROLE", "Options"), and opens at the topic asked for.
// Plugged into the help service by the application shell; closed when the
// program ends. Links inside the file stay in the window; web and mail links
// go to the desktop's own programs.

#include "HelpService.h"

#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

class HelpWindow : public QWidget, public HelpViewer {
    Q_OBJECT
public:
    // helpFile: the file to show; by default Fluxar.hlp beside the executable.
    explicit HelpWindow(const QString &helpFile = DefaultHelpFile(), QWidget *parent = nullptr);

    // Fluxar.hlp in the executable's folder, whatever the current folder is.
    static QString DefaultHelpFile();
    QString HelpFile() const { return FHelpFile; }

    // Shows the window at the keyword's anchor. A missing or unreadable file
    // shows a message in the window instead; the file is looked for again at
    // the next request, so a file put back meanwhile is found.
    void ShowTopic(const QString &keyword) override;
    void CloseHelp() override;

    QTextBrowser *Browser() const { return FBrowser; }

public slots:
    // A link of the help file: within the file (or another local page) it is
    // shown here; any other address is handed to the desktop.
    void FollowLink(const QUrl &link);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A blank of one view's height after the text, so that the last topics
    // too open with their title at the top instead of in mid-view.
    void PadEnd();
    bool LoadHelpFile();
    void ShowMissingFile(bool exists);
    void UpdateButtons();

    QString FHelpFile;
    bool FLoaded = false;
    QTextBrowser *FBrowser;
    QPushButton *FBackBout;
    QPushButton *FForwardBout;
    QPushButton *FContentsBout;
};

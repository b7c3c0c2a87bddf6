// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QTextFrame>
#include <QVBoxLayout>

namespace {
// Shows the help file in a text browser and moves about in it by anchors. Topic requests and local
// links both end in the browser's setSource; its sourceChanged signal then pads the page and
// scrolls to the anchor, and its historyChanged signal refreshes the buttons. The file is tested
// at the first request and again at later ones until it opens once. Until then the navigation
// buttons stay disabled and a message stands in for the text.
const QString ContentsKeyword = QStringLiteral("Sommaire");
}

HelpWindow::HelpWindow(const QString &helpFile, QWidget *parent)
    : QWidget(parent, Qt::Window), FHelpFile(helpFile)
{
    setWindowTitle(QStringLiteral("Aide de Fluxar"));
    // An open help window must not keep the program running once the menu
    // window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(640, 560);

    FBrowser = new QTextBrowser(this);
    FBrowser->setAccessibleName(QStringLiteral("Texte de l'aide"));
    // Every link goes through FollowLink, so that web and mail addresses
    // leave the window instead of showing an empty page.
    FBrowser->setOpenLinks(false);
    connect(FBrowser, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);

    FBackBout = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Précédent"));
    FForwardBout = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("&Suivant"));
    FContentsBout = new QPushButton(QStringLiteral("S&ommaire"));
    auto *closeBout = new QPushButton(QStringLiteral("&Fermer"));
    for (QPushButton *b : {FBackBout, FForwardBout, FContentsBout, closeBout})
        b->setAutoDefault(false);
    connect(FBackBout, &QPushButton::clicked, FBrowser, &QTextBrowser::backward);
    connect(FForwardBout, &QPushButton::clicked, FBrowser, &QTextBrowser::forward);
    connect(FContentsBout, &QPushButton::clicked, this, [this] { FollowLink(QUrl(u'#' + ContentsKeyword)); });
    connect(closeBout, &QPushButton::clicked, this, &QWidget::close);
    connect(FBrowser, &QTextBrowser::historyChanged, this, &HelpWindow::UpdateButtons);
    // The browser's source() still names the previous page while it tells.
    connect(FBrowser, &QTextBrowser::sourceChanged, this, [this](const QUrl &shown) {
        PadEnd();
        if (!shown.fragment().isEmpty())
            FBrowser->scrollToAnchor(shown.fragment());
    });
    FBrowser->viewport()->installEventFilter(this);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FBackBout);
    buttons->addWidget(FForwardBout);
    buttons->addWidget(FContentsBout);
    buttons->addStretch();
    buttons->addWidget(closeBout);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(buttons);
    layout->addWidget(FBrowser);
    UpdateButtons();
}

QString HelpWindow::DefaultHelpFile()
{
    // QDir joins without doubling the slash when the folder is the root (a
    // web page's program lives there): "//Fluxar.hlp" would be a network path.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Fluxar.hlp"));
}

void HelpWindow::ShowTopic(const QString &keyword)
{
    // Shown first: the browser can only scroll to an anchor once laid out.
    show();
    raise();
    activateWindow();
    // After a failure the message stays on show and no jump is tried.
    if (!FLoaded && !LoadHelpFile())
        return;
    QUrl topic = QUrl::fromLocalFile(FHelpFile);
    topic.setFragment(keyword);
    // The type is given outright, so it does not have to be worked out from the file's extension.
    FBrowser->setSource(topic, QTextDocument::HtmlResource);
}

void HelpWindow::CloseHelp() { close(); }

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FBrowser->viewport() && event->type() == QEvent::Resize)
        PadEnd();
    // The resize is only observed here; it still goes on to the viewport.
    return QWidget::eventFilter(watched, event);
}

void HelpWindow::PadEnd()
{
    QTextFrame *root = FBrowser->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    // With a view 500 px high, 500 px of blank follow the text, so even its last line can scroll
    // to the top.
    const int blank = FBrowser->viewport()->height();
    // Setting the margin forces a new layout of the whole document, so an unchanged height, as
    // when only the width changes, is left alone.
    if (format.bottomMargin() != blank) {
        format.setBottomMargin(blank);
        root->setFrameFormat(format);
        // Laid out again lazily; anchors have no place until that is done.
        FBrowser->document()->documentLayout()->documentSize();
    }
}

void HelpWindow::FollowLink(const QUrl &link)
{
    // A relative link takes over the page's file address and so counts as local; a link with its
    // own scheme, such as mailto:, comes through unchanged.
    const QUrl target = FBrowser->source().resolved(link);
    if (target.isLocalFile())
        FBrowser->setSource(target, QTextDocument::HtmlResource);
    else
        QDesktopServices::openUrl(target);
}

bool HelpWindow::LoadHelpFile()
{
    const QFileInfo info(FHelpFile);
    QFile file(FHelpFile);
    // Opening is only a test, and the file closes again on return. A folder of that name fails
    // isFile() but exists, so it is reported as unreadable, not as missing.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        ShowMissingFile(info.exists());
        return false;
    }
    FLoaded = true; // the browser reads it at the first jump
    return true;
}

// The path is escaped because it ends up in HTML: a folder name with "&" or "<" shows as written.
void HelpWindow::ShowMissingFile(bool exists)
{
    // French quotes take non-breaking spaces inside them.
    const QString name = QStringLiteral("«\u00A0%1\u00A0»")
                             .arg(QDir::toNativeSeparators(FHelpFile).toHtmlEscaped());
    // The name goes in as an argument, not as a template, so a "%1" within the path is not
    // replaced.
    const QString problem = exists ? QStringLiteral("Le fichier d'aide %1 ne peut pas être lu.").arg(name)
                                   : QStringLiteral("Le fichier d'aide %1 est introuvable.").arg(name);
    FBrowser->setHtml(QStringLiteral("<h3>Aide indisponible</h3><p>%1</p>"
                                     "<p>Le fichier d'aide doit se trouver dans le dossier du programme. "
                                     "Réinstallez Fluxar pour le remettre en place.</p>")
                          .arg(problem));
    UpdateButtons();
}

void HelpWindow::UpdateButtons()
{
    // FLoaded comes first, so the buttons stay off beside the missing-file message whatever the
    // browser's history says.
    FBackBout->setEnabled(FLoaded && FBrowser->isBackwardAvailable());
    FForwardBout->setEnabled(FLoaded && FBrowser->isForwardAvailable());
    FContentsBout->setEnabled(FLoaded);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpWindow.h"
#include "QtFrench.h"

#include "TestRegistry.h"

#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

namespace {
const QString ShippedHelp = QStringLiteral(FLUXAR_HELP_SOURCE);

// Document position of the text carrying that anchor name, or -1.
int AnchorPosition(const QTextDocument *doc, const QString &name)
{
    // A fragment is a run of text in one format, so the position returned is the start of the
    // first run that carries the name.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(name))
                return it.fragment().position();
    return -1;
}

QRect TextRect(const QTextBrowser *browser, int position)
{
    QTextCursor c(browser->document());
    c.setPosition(position);
    // The rectangle is in viewport coordinates and moves as the view scrolls, which is what lets
    // the callers judge visibility from it.
    return browser->cursorRect(c);
}

bool AnchorVisible(const HelpWindow &w, const QString &name)
{
    const int at = AnchorPosition(w.Browser()->document(), name);
    // Only the centre has to be inside, so a line partly cut by the edge still counts as visible.
    return at >= 0 && w.Browser()->viewport()->rect().contains(TextRect(w.Browser(), at).center());
}

// The topic's title is the first line of the view.
bool AnchorAtTop(const HelpWindow &w, const QString &name)
{
    const int at = AnchorPosition(w.Browser()->document(), name);
    const QRect r = TextRect(w.Browser(), at);
    // The title may start up to one line below the edge, which leaves room for a margin: with a
    // height of 20, tops from 0 to 19 pass and 20 fails.
    return at >= 0 && r.top() >= 0 && r.top() < r.height();
}

void WriteFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file is flushed and closed when f goes out of scope, so the caller can have it read at
    // once.
    f.write(text);
}

QPushButton *Button(const HelpWindow &w, const QString &text)
{
    // The text must match exactly, with the "&" of the shortcut letter. The result is null when no
    // button has it.
    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

void ClickText(QTextBrowser *browser, const QString &text)
{
    const QTextCursor found = browser->document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    // One character into the text, so that the point falls inside the link and not on its left
    // border.
    const QPoint at = TextRect(browser, found.selectionStart() + 1).center();
    // Mouse events of a scrolling view arrive at its viewport, and the point is in the viewport's
    // coordinates.
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
}
} // namespace

// Stands in for the desktop's browser and mail program.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    // Found by its name, given as a string to setUrlHandler, so it has to stay a slot taking one
    // QUrl.
    void Open(const QUrl &url) { Opened << url; }
};

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void contextMenuInFrench();
    void opensAtTheKeywordsTopic_data();
    void opensAtTheKeywordsTopic();
    void missingFileShowsMessage_data();
    void missingFileShowsMessage();
    void fileIsLookedForAgainAtTheNextRequest();
    void helpServiceOpensAndQuitCloses();
    void linksInsideStayWebAndMailGoToTheDesktop();
    void defaultFileIsBesideTheExecutable();
};

void TestHelpWindow::opensAtTheKeywordsTopic_data()
{
    QTest::addColumn<QString>("before"); // topic shown first, in the same window
    QTest::addColumn<QString>("keyword");
    // In each row the first topic differs from the keyword, so the second request has to move the
    // view to pass.
    QTest::newRow("Sommaire") << "SOFTS" << "Sommaire";
    QTest::newRow("SOFTS") << "DISPLAY" << "SOFTS";
    QTest::newRow("DISPLAY") << "Options" << "DISPLAY";
    QTest::newRow("CONTROLE") << "Sommaire" << "CONTROLE";
    QTest::newRow("Options") << "CONTROLE" << "Options";
    QTest::newRow("MESURES") << "DISPLAY" << "MESURES";
}

void TestHelpWindow::opensAtTheKeywordsTopic()
{
    QFETCH(QString, before);
    QFETCH(QString, keyword);
    HelpWindow w(ShippedHelp);
    w.ShowTopic(before);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Aide de Fluxar"));
    // Polled, because layout and scrolling may settle only after the window is exposed.
    QTRY_VERIFY(AnchorVisible(w, before));

    w.ShowTopic(keyword);
    QCOMPARE(w.Browser()->source().fragment(), keyword);
    const int at = AnchorPosition(w.Browser()->document(), keyword);
    QVERIFY2(at >= 0, "the help file has no anchor for this keyword");
    // An anchor on an empty paragraph would be found above and yet show the reader no title.
    QVERIFY(!w.Browser()->document()->findBlock(at).text().trimmed().isEmpty());
    QTRY_VERIFY(AnchorAtTop(w, keyword));
    // Shows that the view really scrolled: on a page short enough to fit the window, every anchor
    // would be visible without any jump. The Sommaire row is exempt, as that topic is its own
    // target.
    if (keyword != QLatin1String("Sommaire"))
        QVERIFY(!AnchorVisible(w, QStringLiteral("Sommaire")));
}

void TestHelpWindow::missingFileShowsMessage_data()
{
    QTest::addColumn<QString>("folder"); // inside a scratch folder
    QTest::addColumn<bool>("asFolder");  // a folder stands where the file should be
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "bin" << false << "est introuvable.";
    QTest::newRow("not a file") << "bin" << true << "ne peut pas être lu.";
    // The slash of the closing tag splits this into two nested folders, "<b>bin<" and "b>". The
    // message must show the path as typed, not as bold text.
    QTest::newRow("path looking like markup") << "<b>bin</b>" << false << "est introuvable.";
}

void TestHelpWindow::missingFileShowsMessage()
{
    QFETCH(QString, folder);
    QFETCH(bool, asFolder);
    QFETCH(QString, message);
    QTemporaryDir scratch;
    const QString path = scratch.filePath(folder + QStringLiteral("/Fluxar.hlp"));
    // Makes the parent folders only, so that the file itself is all that is missing.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // The path then exists but cannot be read as a file, which calls for the other message.
    if (asFolder)
        QVERIFY(QDir().mkpath(path));

    HelpWindow w(path);
    w.ShowTopic(QStringLiteral("DISPLAY"));
    QVERIFY(w.isVisible());
    // The raw text keeps the no-break spaces inside the quotation marks; toPlainText would turn
    // them into ordinary spaces and the comparison below would fail.
    const QString shown = w.Browser()->document()->toRawText();
    QVERIFY2(shown.contains(QStringLiteral("«\u00A0%1\u00A0»").arg(QDir::toNativeSeparators(path))), qPrintable(shown));
    QVERIFY2(shown.contains(message), qPrintable(shown));
    // With no help page loaded there is no contents topic to go to.
    QVERIFY(!Button(w, QStringLiteral("S&ommaire"))->isEnabled());
}

void TestHelpWindow::fileIsLookedForAgainAtTheNextRequest()
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("Fluxar.hlp"));
    // The same window and the same keyword serve before and after the file appears, so a
    // remembered failure would show up at the second request.
    HelpWindow w(path);
    w.ShowTopic(QStringLiteral("CONTROLE"));
    QVERIFY(w.Browser()->toPlainText().contains(QStringLiteral("introuvable")));

    WriteFile(path, "<html><body><h1><a name=\"CONTROLE\"></a>Le panneau</h1><p>Texte.</p></body></html>");
    w.ShowTopic(QStringLiteral("CONTROLE"));
    QCOMPARE(w.Browser()->source().fragment(), QStringLiteral("CONTROLE"));
    QVERIFY(w.Browser()->toPlainText().contains(QStringLiteral("Le panneau")));
    QVERIFY(Button(w, QStringLiteral("S&ommaire"))->isEnabled());
}

void TestHelpWindow::helpServiceOpensAndQuitCloses()
{
    HelpWindow w(ShippedHelp);
    SetHelpViewer(&w);
    // Takes no window: it reaches the one registered just above.
    HelpJump(QStringLiteral("CONTROLE"));
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.Browser()->source().fragment(), QStringLiteral("CONTROLE"));
    QTRY_VERIFY(AnchorVisible(w, QStringLiteral("CONTROLE")));
    HelpQuit();
    QVERIFY(!w.isVisible());
    // The registered pointer is to a local window, so it is withdrawn before that window is
    // destroyed.
    SetHelpViewer(nullptr);
}

void TestHelpWindow::linksInsideStayWebAndMailGoToTheDesktop()
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("Fluxar.hlp"));
    QByteArray page = "<html><body><h1><a name=\"A\"></a>Premier</h1><p><a href=\"#B\">vers le second</a></p>"
                      "<p><a href=\"https://example.org/fluxar\">le site</a></p>"
                      "<p><a href=\"mailto:auteur@example.org?subject=Fluxar%201.0\">un courrier</a></p>";
    // Filler to push the second heading out of the first view, so that following the link to it
    // has to scroll.
    for (int i = 0; i < 80; ++i)
        page += "<p>Ligne de remplissage.</p>";
    page += "<h1><a name=\"B\"></a>Second</h1><p>Fin.</p></body></html>";
    WriteFile(path, page);
    DesktopRecorder desktop;
    // Handlers hold for the whole process and replace the desktop's own programs for their scheme.
    // They are removed at the end, because the recorder is a local object.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &desktop, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &desktop, "Open");

    HelpWindow w(path);
    w.ShowTopic(QStringLiteral("A"));
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ClickText(w.Browser(), QStringLiteral("le site"));
    ClickText(w.Browser(), QStringLiteral("un courrier"));
    // Compares order as well as content, and the "%20" in the subject must arrive still encoded.
    QCOMPARE(desktop.Opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/fluxar")),
                                          QUrl(QStringLiteral("mailto:auteur@example.org?subject=Fluxar%201.0"))}));
    // The outside links must not have replaced the page in the window.
    QCOMPARE(w.Browser()->source().fragment(), QStringLiteral("A"));

    ClickText(w.Browser(), QStringLiteral("vers le second"));
    QCOMPARE(w.Browser()->source().fragment(), QStringLiteral("B"));
    QTRY_VERIFY(AnchorVisible(w, QStringLiteral("B")));
    // Still the two from before: the jump inside the page was not handed to the desktop.
    QCOMPARE(desktop.Opened.size(), 2);
    QPushButton *back = Button(w, QStringLiteral("&Précédent"));
    QVERIFY(back->isEnabled());
    back->click();
    // The jump to B entered the history, so going back leads to A.
    QCOMPARE(w.Browser()->source().fragment(), QStringLiteral("A"));

    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

void TestHelpWindow::defaultFileIsBesideTheExecutable()
{
    QTemporaryDir elsewhere;
    const QString home = QDir::currentPath();
    // Moves the current folder away from the executable's, so that a path built from the current
    // folder would differ from the expected one.
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QString expected = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath()
                             + QStringLiteral("/Fluxar.hlp");
    QCOMPARE(HelpWindow().HelpFile(), expected);
    // The scratch folder is deleted on return and must not be the process's current folder by
    // then.
    QVERIFY(QDir::setCurrent(home));
}

void TestHelpWindow::contextMenuInFrench()
{
    // Has to come before the menu is made, since Qt translates the entries while building it.
    QVERIFY(LoadQtFrench());
    HelpWindow help(QStringLiteral(FLUXAR_HELP_SOURCE));
    // Qt leaves the ownership of this menu to the caller.
    std::unique_ptr<QMenu> menu(help.Browser()->createStandardContextMenu());
    QStringList texts;
    // Reduces an entry to its bare words: "&Copier\tCtrl+C" loses the "&" and then everything from
    // the tab on, leaving "Copier".
    for (QAction *a : menu->actions())
        texts << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(texts.contains(QStringLiteral("Copier")), qPrintable(texts.join(", ")));
    QVERIFY2(texts.contains(QStringLiteral("Tout sélectionner")), qPrintable(texts.join(", ")));
}

FLUXAR_TEST(TestHelpWindow)
#include "TestHelpWindow.moc"

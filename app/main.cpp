#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fluxar"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Fluxar"));
    window.resize(583, 419);
    window.show();
    return app.exec();
}

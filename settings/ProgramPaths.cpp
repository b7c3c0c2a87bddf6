#include "ProgramPaths.h"

#include "TextRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

QString ExeDir;
QString WinDir;

namespace {

#ifdef Q_OS_WIN
const QString Separators = QStringLiteral("/\\:");
#else
const QString Separators = QStringLiteral("/");
#endif

QString WithoutTrailingSeparator(const QString &path)
{
    const QString last = RightChars(path, 1);
    if (last == QLatin1String("/") || last == QLatin1String("\\"))
        return LeftChars(path, path.size() - 1);
    return path;
}

} // namespace

QString FolderOf(const QString &filePath)
{
    qsizetype cut = filePath.size();
    while (cut > 0 && !Separators.contains(filePath[cut - 1]))
        --cut;
    return WithoutTrailingSeparator(filePath.left(cut));
}

QString OpenerFolder(const QString &openerPath)
{
    if (openerPath.isEmpty())
        return QStringLiteral("/usr/bin");
    return FolderOf(QDir::cleanPath(QDir::current().absoluteFilePath(openerPath)));
}

void InitPaths()
{
    ExeDir = FolderOf(QCoreApplication::applicationFilePath());
#ifdef Q_OS_WIN
    WinDir = WithoutTrailingSeparator(
        QDir::fromNativeSeparators(qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows"))));
#else
    WinDir = OpenerFolder(QStandardPaths::findExecutable(QStringLiteral("xdg-open")));
#endif
}

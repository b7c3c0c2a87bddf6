// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramPaths.h"

#include "TextRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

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
    // As the system reports it. Empty when the query fails or the folder is
    // longer than a Windows path can be: the read-me command then finds no
    // Notepad and does nothing.
    wchar_t folder[MAX_PATH + 1];
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH + 1);
    WinDir = length > 0 && length <= MAX_PATH
        ? WithoutTrailingSeparator(QString::fromWCharArray(folder, int(length)))
        : QString();
#else
    WinDir = OpenerFolder(QStandardPaths::findExecutable(QStringLiteral("xdg-open")));
#endif
}

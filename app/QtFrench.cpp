// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtFrench.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool LoadQtFrench()
{
    // Kept for the whole run: the application only borrows it.
    static QTranslator *translator = nullptr;
    if (translator)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    // The Windows program carries the catalogue in itself; elsewhere it is
    // the system's.
    if (!t->load(QStringLiteral("qtbase_fr"), QStringLiteral(":/i18n"))
        && !t->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRegistry.h"

#include <QMetaMethod>
#include <QSet>
#include <QTest>

#include <cstdio>
#include <list>

namespace {
// Qt Test options followed by a value; every other argument not starting
// with '-' names a test function.
const QSet<QByteArray> ValueOptions = {"-o", "-eventdelay", "-keydelay", "-mousedelay", "-maxwarnings",
                                       "-minimumvalue", "-minimumtotal", "-iterations", "-median", "-seed",
                                       "-repeat", "-platform"};

// "name", "name:tag", "Class::name" or "Class::name:tag": the class, and what
// Qt Test takes ("name" or "name:tag").
struct Selection {
    QByteArray className, function;
    QByteArray name() const { return function.contains(':') ? function.left(function.indexOf(':')) : function; }
};

Selection Select(const QByteArray &arg)
{
    const qsizetype scope = arg.indexOf("::");
    return scope < 0 ? Selection{{}, arg} : Selection{arg.left(scope), arg.mid(scope + 2)};
}

bool HasFunction(const QMetaObject *meta, const QByteArray &name)
{
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Slot && m.access() == QMetaMethod::Private && m.name() == name)
            return true;
    }
    return false;
}
} // namespace

// Every class linked into the program runs in turn. Test functions named on
// the command line go to the class that has them, and only that class runs,
// so "tst_gas moleculesNeverLeaveTheBox" replays one test.
int fluxar_test::RunAll(int argc, char *argv[])
{
    QList<char *> options;
    QList<Selection> functions;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith('-')) {
            options << argv[i];
            if (ValueOptions.contains(arg) && i + 1 < argc)
                options << argv[++i];
        } else {
            functions << Select(arg);
        }
    }
    QList<bool> matched(functions.size(), false);
    int failed = 0;
    std::list<QByteArray> perClass;  // "-o" values made for one class; stable addresses
    for (const Factory &make : Registry()) {
        const std::unique_ptr<QObject> test = make();
        QList<char *> args{argv[0]};
        args << options;
        // "-o name-%c.txt,txt": a file per class, where one file would keep
        // only the last class's log (Wine shows no console output).
        for (qsizetype k = 1; k + 1 < args.size(); ++k) {
            if (QByteArray(args[k]) == "-o" && QByteArray(args[k + 1]).contains("%c")) {
                perClass.push_back(QByteArray(args[k + 1]).replace("%c", test->metaObject()->className()));
                args[k + 1] = perClass.back().data();
            }
        }
        for (qsizetype f = 0; f < functions.size(); ++f) {
            Selection &s = functions[f];
            if ((s.className.isEmpty() || s.className == test->metaObject()->className())
                && HasFunction(test->metaObject(), s.name())) {
                args << s.function.data();
                matched[f] = true;
            }
        }
        if (!functions.isEmpty() && args.size() == options.size() + 1)
            continue;
        failed += QTest::qExec(test.get(), int(args.size()), args.data());
    }
    for (qsizetype f = 0; f < functions.size(); ++f) {
        if (!matched[f]) {
            std::fprintf(stderr, "No test class has the function %s%s%s\n", functions[f].className.constData(),
                         functions[f].className.isEmpty() ? "" : "::", functions[f].function.constData());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}

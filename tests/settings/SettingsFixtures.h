// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the settings tests: every setting as text, a private store
// location with a message recorder, a settings file read back in a second
// process, and a small tmpfs for the failure tests (root only).

#include "BuiltInTexts.h"
#include "Collisions.h"
#include "GasState.h"
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>
#endif

inline QString PlaceText(const TWinPlace &p)
{
    return QStringLiteral("%1,%2,%3,%4,%5").arg(p.X).arg(p.Y).arg(p.W).arg(p.H).arg(int(p.Maxis));
}

// Every setting, one "Name=value" line each, in a fixed order.
inline QStringList SettingsDump()
{
    return {QStringLiteral("MainPlace=") + PlaceText(MainPlace),
            QStringLiteral("DisplayPlace=") + PlaceText(DisplayPlace),
            QStringLiteral("ControlPlace=") + PlaceText(ControlPlace),
            QStringLiteral("NbMolecsIndex=%1").arg(NbMolecsIndex),
            QStringLiteral("SizeMolecsIndex=%1").arg(SizeMolecsIndex),
            QStringLiteral("SpeedMolecsIndex=%1").arg(SpeedMolecsIndex),
            QStringLiteral("PCPiston=%1").arg(PCPiston),
            QStringLiteral("SplashFlag=%1").arg(int(SplashFlag)),
            QStringLiteral("AttachFlag=%1").arg(int(AttachFlag)),
            QStringLiteral("CounterFlag=%1").arg(int(CounterFlag)),
            QStringLiteral("WheelFlag=%1").arg(int(WheelFlag)),
            QStringLiteral("HintFlag=%1").arg(int(HintFlag)),
            QStringLiteral("MesuresPlace=") + PlaceText(MesuresPlace),
            QStringLiteral("MesuresDureeIndex=%1").arg(MesuresDureeIndex),
            QStringLiteral("MesuresPlaced=%1").arg(MesuresPlaced),
            QStringLiteral("MesuresZoom=%1").arg(MesuresZoom),
            QStringLiteral("CollisionsFlag=%1").arg(int(CollisionsFlag))};
}

inline void SetEverySetting(const TWinPlace &main, const TWinPlace &display, const TWinPlace &control,
                            std::int32_t nb, std::int32_t size, std::int32_t speed, std::int32_t piston,
                            bool splash, bool attach, bool counter, bool wheel, bool hint)
{
    MainPlace = main;
    DisplayPlace = display;
    ControlPlace = control;
    NbMolecsIndex = nb;
    SizeMolecsIndex = size;
    SpeedMolecsIndex = speed;
    PCPiston = piston;
    SplashFlag = splash;
    AttachFlag = attach;
    CounterFlag = counter;
    WheelFlag = wheel;
    HintFlag = hint;
}

// The measurement window's settings, apart from the others' signature.
inline void SetMesuresSettings(const TWinPlace &place, std::int32_t duree, bool placed, std::int32_t zoom)
{
    MesuresPlace = place;
    MesuresDureeIndex = duree;
    MesuresPlaced = placed;
    MesuresZoom = zoom;
}

// Settings unlike the defaults in every field.
inline void SetUnusualSettings()
{
    SetEverySetting({-5, 7, 640, 480, false}, {100, 200, 300, 250, false}, {3, 4, 5, 6, false}, 99, -3, 10,
                    2147483647, false, true, false, false, true);
    SetMesuresSettings({30, 31, 700, 500, false}, 3, true, 175);
    CollisionsFlag = true;
}

inline QStringList DefaultDump()
{
    SetEverySetting(DefaultPlace, DefaultPlace, DefaultPlace, 7, 8, 4, 100, true, true, true, true, true);
    SetMesuresSettings(MesuresDesignPlace, 2, false, 100);
    CollisionsFlag = false;
    return SettingsDump();
}

// The settings as a fresh process loads them from file.
inline QStringList DumpInChildProcess(const QString &file)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--dump-settings"), file});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return {QStringLiteral("child process failed")};
    return QString::fromLocal8Bit(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A store of its own in a temporary folder, with the failure messages recorded.
class StoreFixture {
public:
    explicit StoreFixture(const QString &folder = QString())
    {
        const QString base = folder.isEmpty() ? Dir.path() : folder;
        File = base + QStringLiteral("/P.Quenor/Fluxar.conf");
        SetSettingsFile(File);
        SetSettingsReporter([this](const QString &message) { Messages << message; });
        InitBuiltInTexts();
    }
    ~StoreFixture()
    {
        SetSettingsFile(QString());
        SetSettingsReporter(nullptr);
    }
    QString Backup() const { return File + QStringLiteral(".bak"); }

    QTemporaryDir Dir;
    QString File;
    QStringList Messages;
};

#ifdef Q_OS_LINUX
// A tmpfs of the given size mounted on a temporary folder, for a full or
// read-only disk. Mounted() is false when not root or when mounting fails.
class Tmpfs {
public:
    explicit Tmpfs(const char *options)
    {
        if (geteuid() == 0 && Dir.isValid())
            FMounted = mount("tmpfs", QFile::encodeName(Dir.path()).constData(), "tmpfs", 0, options) == 0;
    }
    ~Tmpfs()
    {
        if (FMounted)
            umount2(QFile::encodeName(Dir.path()).constData(), MNT_DETACH);
    }
    bool Mounted() const { return FMounted; }
    QString Path() const { return Dir.path(); }
    bool MakeReadOnly()
    {
        return mount("tmpfs", QFile::encodeName(Dir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr)
            == 0;
    }

private:
    QTemporaryDir Dir;
    bool FMounted = false;
};
#endif

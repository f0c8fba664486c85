/*
 * Stores and restores a window's position and size in the global ini file, in a section named
 * after the window's objectName. LoadWinPos reads Left, Top, Width and Height, lets ClampWinPos
 * fit them to the primary screen, then moves and resizes the window; any exception is logged, not
 * passed on. SaveWinPos writes the frame rectangle and the index of the window's screen. Both
 * return at once without a window, Env or ini file.
 */
#include "frame/ui/win_pos.h"

#include "frame/environment.h"
#include "frame/log.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void LoadWinPos(QWidget* window)
{
    if (!window || !Env || !Env->fIniFile)
        return;
    const QString section = window->objectName();
    try {
        QScreen* primary = QGuiApplication::primaryScreen();
        // Throwing routes a missing screen into the same logged error as a failing read, and the
        // window keeps its geometry.
        if (!primary)
            throw std::runtime_error("no screen");
        const TVelaIniFile& ini = *Env->fIniFile;
        // Without a stored size the window keeps its current size; a missing position defaults to
        // 50, 50.
        TWinPos pos{ini.ReadInteger(section, QStringLiteral("Left"), 50),
                    ini.ReadInteger(section, QStringLiteral("Top"), 50),
                    ini.ReadInteger(section, QStringLiteral("Width"), window->width()),
                    ini.ReadInteger(section, QStringLiteral("Height"), window->height())};
        pos = ClampWinPos(pos, primary->size(), primary->virtualSize().width());
        window->move(pos.iLeft, pos.iTop);
        window->resize(pos.iWidth, pos.iHeight);
    } catch (...) {
        Prot0(QStringLiteral("Error on LoadWinPos %s %s"),
              {section, QString::fromLatin1(window->metaObject()->className())}, esErr);
    }
}

void SaveWinPos(QWidget* window)
{
    if (!window || !Env || !Env->fIniFile)
        return;
    TVelaIniFile& ini = *Env->fIniFile;
    const QString section = window->objectName();
    // move() places the frame, so the frame position is saved; a maximised window keeps
    // its normal size for the next start.
    const QRect r = window->isMaximized() ? window->normalGeometry()
                                          : QRect(window->pos(), window->size());
    const QList<QScreen*> screens = QGuiApplication::screens();
    int monitor = 0;
    // indexOf gives -1 for a screen not in the list, which qMax below stores as monitor 0.
    if (QScreen* s = window->screen())
        monitor = int(screens.indexOf(s));
    ini.WriteInteger(section, QStringLiteral("Left"), r.left());
    ini.WriteInteger(section, QStringLiteral("Top"), r.top());
    ini.WriteInteger(section, QStringLiteral("Width"), r.width());
    ini.WriteInteger(section, QStringLiteral("Height"), r.height());
    ini.WriteInteger(section, QStringLiteral("Monitor"), qMax(monitor, 0));
}

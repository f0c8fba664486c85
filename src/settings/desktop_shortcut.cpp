#include "settings/desktop_shortcut.h"

#include "frame/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The escapes of a string value of a desktop entry.
QString escapeStringValue(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\'))
            result += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            result += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            result += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            result += QStringLiteral("\\r");
        else
            result += c;
    }
    return result;
}

} // namespace

QString ShortcutFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Isybau.lnk");
#else
    return QStringLiteral("Isybau.desktop");
#endif
}

QString DesktopExecArgument(const QString& argument)
{
    // Quoted as a whole, so blanks and shell characters in the path need no thought; inside
    // the quotes these four take a backslash.
    QString quoted;
    quoted.reserve(argument.size() + 2);
    quoted += QLatin1Char('"');
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // Readers undo the string escapes before the quoting, so they are applied last; a percent
    // sign would start a field code.
    QString value = escapeStringValue(quoted);
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return value;
}

QString DesktopEntryText(const QString& executable, const QString& workingDir)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=Isybau\n");
    text += QStringLiteral("Comment=VORNA ISYBAU\n");
    text += QStringLiteral("Exec=") + DesktopExecArgument(QDir::toNativeSeparators(executable)) +
            QLatin1Char('\n');
    text +=
        QStringLiteral("Path=") + escapeStringValue(QDir::toNativeSeparators(workingDir)) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("Categories=Office;\n");
    return text;
}

QString CreateShortcut(const QString& targetDir, const QString& executable, const QString& workingDir,
                       QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    if (targetDir.isEmpty())
        return fail(QStringLiteral("Kein Zielverzeichnis"));
    if (!QDir().mkpath(targetDir))
        return fail(QStringLiteral("Verzeichnis %1 konnte nicht angelegt werden")
                        .arg(QDir::toNativeSeparators(targetDir)));
    const QString target = QDir(targetDir).filePath(ShortcutFileName());

#ifdef Q_OS_WIN
    // A shell link; the link starts the program in the program's own folder, which the
    // program makes its current directory anyway.
    Q_UNUSED(workingDir);
    if (QFileInfo::exists(target))
        QFile::remove(target);
    if (!QFile::link(executable, target))
        return fail(QStringLiteral("Die Verknüpfung %1 konnte nicht geschrieben werden")
                        .arg(QDir::toNativeSeparators(target)));
#else
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const QByteArray bytes = DesktopEntryText(executable, workingDir).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return fail(file.errorString());
    // Desktops only start launchers on the desktop that are executable.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
#endif
    Prot0(QStringLiteral("Verknüpfung angelegt %s"), {target}, esProg);
    return target;
}

QString ShortcutDesktopDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString ShortcutMenuDir()
{
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (apps.isEmpty())
        return QString();
#ifdef Q_OS_WIN
    return QDir(apps).filePath(QStringLiteral("Vorna/Isybau"));
#else
    return QDir(apps).filePath(QStringLiteral("Vorna"));
#endif
}

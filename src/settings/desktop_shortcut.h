#pragma once

#include <QString>

// Launchers for the program ("Anlegen" in the settings window). On Windows a shell link
// "Isybau.lnk"; elsewhere a freedesktop desktop entry "Isybau.desktop", which desktops and
// application menus show as a launcher.

// The launcher's file name on this platform.
QString ShortcutFileName();

// The text of a desktop entry that starts `executable` in `workingDir`.
QString DesktopEntryText(const QString& executable, const QString& workingDir);

// Quotes one argument of a desktop entry's Exec key: the quoting rule of the desktop-entry
// format followed by the escapes of its string values.
QString DesktopExecArgument(const QString& argument);

// Writes the launcher into `targetDir` (created with its parents when missing). Returns the
// launcher's full name, or an empty text when it could not be written; then `error` says why.
QString CreateShortcut(const QString& targetDir, const QString& executable, const QString& workingDir,
                       QString* error = nullptr);

// Where the launchers go: the user's desktop, and the program's folder of the applications
// menu (Start menu "Programme\Vorna\Isybau" on Windows, "applications/Vorna" elsewhere).
QString ShortcutDesktopDir();
QString ShortcutMenuDir();

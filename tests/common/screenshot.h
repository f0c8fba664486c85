#pragma once

// Pictures of windows for a look by eye (header only: the widget tests include it, the core
// tests do not link Qt Widgets).

#include <QDir>
#include <QImage>
#include <QWidget>

// Saves `image` as `name` (e.g. "plan.png") into DRENOVA_SCREENSHOT_DIR when that is set,
// otherwise into `fallbackDir` (the test's temporary folder); says where on the test output.
// False when the file could not be written.
inline bool SaveScreenshot(const QImage& image, const QString& name, const QString& fallbackDir)
{
    const QString dir = qEnvironmentVariableIsEmpty("DRENOVA_SCREENSHOT_DIR")
                            ? fallbackDir
                            : qEnvironmentVariable("DRENOVA_SCREENSHOT_DIR");
    const QString file = QDir(dir).filePath(name);
    const bool saved = image.save(file);
    qInfo("%s %s", saved ? "screenshot" : "screenshot not written:", qPrintable(file));
    return saved;
}

// The same for what `widget` shows.
inline bool SaveScreenshot(QWidget* widget, const QString& name, const QString& fallbackDir)
{
    return SaveScreenshot(widget->grab().toImage(), name, fallbackDir);
}

#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// printf-style formatting with the placeholders the program's texts use:
// %s, %d, %u, %x, %f, %e, %g, %n, %m, %p and %%, each optionally with an argument index
// ("%1:s"), a "-" for left alignment, a width and a precision ("%.2d", "%8.3f").
// Returns false (and leaves `result` untouched) when a placeholder does not match its
// argument (a text for %d, say) or an argument is missing; callers then use the format text.
bool VelaFormat(const QString& format, const QVariantList& args, QString& result);

// VelaFormat, or the format text itself when it fails.
QString VelaFormatOrText(const QString& format, const QVariantList& args);

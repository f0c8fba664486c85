#pragma once

#include <QString>
#include <QStringList>

// The first `shown` lines of a long list for a message, and for the rest one line from
// `moreFormat` with %1 for how many were left out ("… und %1 weitere"). A list of at most
// `shown` lines comes back whole.
QStringList FirstLines(const QStringList& lines, qsizetype shown, const QString& moreFormat);

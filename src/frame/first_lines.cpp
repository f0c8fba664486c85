/*
 * Cuts a message list to its first lines, treating a negative count as zero so only the summary
 * line remains; e.g. five lines with shown 2 give two lines plus moreFormat filled with 3.
 */
#include "frame/first_lines.h"

#include <algorithm>

QStringList FirstLines(const QStringList& lines, qsizetype shown, const QString& moreFormat)
{
    shown = std::max<qsizetype>(0, shown);
    if (lines.size() <= shown)
        return lines;
    QStringList first = lines.mid(0, shown);
    first.append(moreFormat.arg(lines.size() - shown));
    return first;
}

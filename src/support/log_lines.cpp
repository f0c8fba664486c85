/*
 * Reads, filters, colours, saves and prints the lines of the program's log, where each line is
 * "level;text". ReadLogFile turns the windows-1252 file into lines. FilterLogLines picks what the
 * viewer shows, LogLineLevel and LogLineText split a line, and LogLevelColor gives each level its
 * background. SaveLogLines and LogPrintJob write the shown lines out with running numbers.
 */
#include "support/log_lines.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>

QStringList LogFilterItems()
{
    return {QStringLiteral("[ohne Filter]"), QStringLiteral("Kunden"),     QStringLiteral("Ablauf"),
            QStringLiteral("Fehlermeldungen"), QStringLiteral("Debug"), QStringLiteral("Statistik")};
}

QStringList ReadLogFile(const QString& fileName, bool* ok)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    // SaveLogLines writes the same code page, so a saved log reads back unchanged.
    QStringDecoder decoder("windows-1252");
    QString text = decoder.decode(file.readAll());
    if (ok)
        *ok = true;
    // Without this, every line split from a CRLF file would keep a trailing '\r'.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The last entry ends with a line break; nothing follows it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int LogLineLevel(const QString& line)
{
    bool ok = false;
    // Only the number before the first semicolon counts: " 3 ;x" gives 3, while "Text" or an empty
    // line gives -1.
    const int level = line.section(QLatin1Char(';'), 0, 0).trimmed().toInt(&ok);
    return ok ? level : -1;
}

QStringList FilterLogLines(const QStringList& fileLines, int filter)
{
    if (fileLines.size() <= ciLogViewMaxLines && filter <= 0)
        return fileLines;
    const QStringList last = fileLines.mid(std::max<qsizetype>(0, fileLines.size() - ciLogViewMaxLines));
    if (filter <= 0)
        return last;
    QStringList result;
    for (const QString& line : last)
        if (LogLineLevel(line) == filter)
            result.append(line);
    return result;
}

QString LogLineText(const QString& line)
{
    const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
    return semicolon < 0 ? line : line.mid(semicolon + 1);
}

QColor LogLevelColor(int level)
{
    switch (level) {
    case 1:
        return QColor(0xFF, 0xFF, 0xD2);
    case 2:
        return QColor(0xFF, 0xFF, 0xFF);
    case 3:
        return QColor(0xFF, 0xA4, 0xA4);
    case 4:
        return QColor(0xB0, 0xFF, 0xFF);
    case 5:
        return QColor(0xC4, 0xFF, 0xC4);
    default:
        // Other levels give an invalid QColor.
        return QColor();
    }
}

QStringList LogSaveLines(const QStringList& lines)
{
    QStringList result;
    result.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        result.append(QStringLiteral("%1 : %2").arg(i, 4, 10, QLatin1Char('0')).arg(lines.at(i)));
    return result;
}

bool SaveLogLines(const QString& fileName, const QStringList& lines, QString* error)
{
    QSaveFile file(fileName);
    QStringEncoder encoder("windows-1252");
    QByteArray bytes;
    for (const QString& line : LogSaveLines(lines))
        bytes += encoder.encode(line + QStringLiteral("\r\n"));
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

TMMPrintJob LogPrintJob(const QStringList& lines)
{
    return [lines](TMMPrinter& p) {
        p.NewPageAllowed = true;
        // Positions are measured from the paper's top-left corner.
        p.RandLinksMM = 0;
        p.RandObenMM = 0;
        // Rows per column are the free height in 5 mm steps, clamped to 1..55. For example, 287 mm
        // gives 57, which is clamped to 55.
        const int rows = std::clamp(int(std::floor(p.RestHoeheMM() / 5.0)), 1, 55);
        p.SetPen(0, psSolid, pmCopy, 0.3, ciZielDrucker);
        p.SetBrush(0xFFFFFF, bsSolid, ciZielDrucker);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const int page = int(i / (2 * rows)) + 1;
            const int inPage = int(i % (2 * rows));
            if (page != p.AktSeite())
                p.SetAktSeite(page);
            const double x = inPage < rows ? 10.0 : 110.0;
            const double y = p.AktPageMinMM() + 5.0 * (inPage % rows + 1);
            // A long line would run into the next column and be unreadable in both.
            QString text = QStringLiteral("%1 : %2").arg(i, 3, 10, QLatin1Char('0')).arg(lines.at(i));
            // The cut keeps the text exactly ciLogPrintMaxChars long, ellipsis included.
            if (text.size() > ciLogPrintMaxChars)
                text = text.left(ciLogPrintMaxChars - 3) + QStringLiteral("...");
            p.TextXY(x, y, text, QStringLiteral("Arial"), 7, 0, 0, taLeft, 0, ciZielDrucker);
        }
    };
}

#pragma once

#include "print/mm_printer.h"

#include <QColor>
#include <QString>
#include <QStringList>

// The log file as the log viewer shows it. A line is "<level digit>;<date time>;<message>"
// (see frame/log.h); the viewer lists the lines of today's file, filtered by level, and keeps
// collecting new entries while it is open.

// The filter items of the viewer, in order; item n (1 … 5) selects level digit n.
QStringList LogFilterItems();

// At most this many lines of a file are looked at when it is long or a filter is chosen.
inline constexpr int ciLogViewMaxLines = 10000;
// A live list longer than this starts again with the next entry.
inline constexpr int ciLogLiveMaxLines = 5000;

// The lines of a log file (Windows-1252, CR LF); empty and `ok` false when it cannot be read.
QStringList ReadLogFile(const QString& fileName, bool* ok = nullptr);

// The first field of a line read as a number; -1 when it is not one.
int LogLineLevel(const QString& line);

// The lines the viewer lists for a file's lines and a filter item: all of a file of at most
// 10000 lines without filter; otherwise of the last 10000 lines all (no filter) or those of
// the filter's level.
QStringList FilterLogLines(const QStringList& fileLines, int filter);

// What a list line shows: the text after the first ";" (the whole line when it has none).
QString LogLineText(const QString& line);

// The background of a line's level (1 … 5); an invalid colour for anything else, which
// means the normal window colour.
QColor LogLevelColor(int level);

// The lines of the saved list: the index padded to at least four digits, " : ", the line.
QStringList LogSaveLines(const QStringList& lines);
// Writes them (Windows-1252, CR LF) safely; false and `error` when the file was not written.
bool SaveLogLines(const QString& fileName, const QStringList& lines, QString* error = nullptr);

// The printout of the list: index (at least three digits) " : " line, in two columns 10 mm and
// 110 mm from the left edge, a line every 5 mm from the top, as many lines per column as the
// page takes (at most 55), then the next column, then a new page. A line longer than a column
// (ciLogPrintMaxChars characters) is cut and ends in "...".
inline constexpr int ciLogPrintMaxChars = 76;
TMMPrintJob LogPrintJob(const QStringList& lines);

#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

// The daily log file: <temp>/<program>/LOG<dd>.LOG, one line per entry:
//   <level digit>;<dd.mm.yyyy hh:nn:ss:zzz>;<message>
// Lines end in CR LF and are written in Windows-1252. The file is opened and closed per
// entry so it survives a crash and can be read while the program runs.

enum TErrState { esAll, esClient, esProg, esErr, esDebug, esStatistik };

// The digit a level is written as ("0" for esAll and anything unknown).
QChar ErrStateDigit(TErrState level);
// One entry as the file holds it, without the line end; a blank message is an empty line.
QString LogLine(TErrState level, const QString& dateTime, const QString& message);

// The log folder of a program: <temp>/<program name>; the editor's by default.
QString ProgramLogPath(const QString& programName = QStringLiteral("Drenova"));

// Fixes the log folder (normally <temp>/<program name>) and enables logging. Before this
// call every entry is dropped.
void InitLog(const QString& logPath);
// Disables logging again (end of program, end of a test fixture).
void DoneLog();

QString LogPath();
extern const QString LogPraefix;

// Full name of today's log file; creates the log folder if needed.
QString GetProt0File();

// Formats the message (see VelaFormat; on a mismatch the format text is logged unchanged)
// and appends it. Returns "[date time] message", "" for an empty message or a dropped
// re-entrant call, and "Error" when writing failed. Never throws.
QString Prot0(const QString& format, const QVariantList& args, TErrState level);
// The message is logged as it stands, without formatting.
QString Prot0(const QString& message, TErrState level = esProg);

// Called after every written entry with the date-time text, message and level (the live log
// display). Runs under the log lock; entries it logs itself are dropped.
using TProt0Listener = std::function<void(const QString& dateTime, const QString& message, TErrState level)>;
void SetProt0Listener(TProt0Listener listener);

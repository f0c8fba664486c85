#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Delimited text files as GIS and spreadsheet programs write them ("CSV"): one record per
// line, fields cut at a separator character, a field that holds the separator, a quote or a
// line break written in double quotes with every quote inside doubled:
//
//     12,"LINESTRING (1 2,3 4)","Schacht ""Nord""",
//
// gives the four fields 12 / LINESTRING (1 2,3 4) / Schacht "Nord" / (empty). A quote that
// does not open a field (a"b) is an ordinary character. These are plain functions over text:
// the readers of the import formats use them and report their problems with line numbers.

// The separator a user's text names: "TAB" (any case), "\t" or a tab character is the tab,
// otherwise the first character; an empty text names none (a null QChar).
QChar DelimiterFromText(const QString& text);

// One line cut into its fields (not trimmed). A quote left open at the end of the line keeps
// the rest of the line in the last field and sets `unclosedQuote` when given. An empty line
// gives one empty field.
QStringList SplitDelimitedRow(QStringView line, QChar separator, bool* unclosedQuote = nullptr);
// One field as written: as it is, or quoted (quotes doubled) when it holds the separator, a
// quote or a line break, so that SplitDelimitedRow reads it back and no later column shifts.
QString DelimitedField(const QString& text, QChar separator = QLatin1Char(';'));

// One record of a file: its fields and the number of the line it starts on (from 1); a
// quoted field may run over several lines, so a record may take more than one.
struct TDelimitedRecord
{
    int iLine = 0;
    int iLineCount = 1;
    QStringList slFields;
    bool bUnclosedQuote = false; // the file ended inside a quoted field
};

// The records of a file's lines (as DecodeTextLines gives them). Blank lines give records of
// one empty field, so that every line can be accounted for.
QList<TDelimitedRecord> SplitDelimitedRecords(const QStringList& lines, QChar separator);

// The text of a file's bytes cut into lines (CR LF, LF and CR alike; no empty last line for a
// final line break). A byte-order mark selects UTF-8 or UTF-16; without one, bytes that are
// valid UTF-8 are read as UTF-8 (what GIS programs write), anything else as Windows-1252 (the
// code page of files written on Windows). `encoding` gets the name of what was used.
QStringList DecodeTextLines(const QByteArray& bytes, QString* encoding = nullptr);
// A text cut into lines at CR LF, LF and CR alike; a final line break gives no empty last line,
// an empty text no line.
QStringList SplitTextLines(const QString& text);

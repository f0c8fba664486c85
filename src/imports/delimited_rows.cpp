/*
 * Turns delimited text files into fields and back. DecodeTextLines picks an encoding and splits
 * the text into lines, SplitDelimitedRecords groups lines into records while a quoted field stays
 * open, and SplitDelimitedRow splits one record into fields with doubled quotes as escapes.
 * DelimitedField quotes a value for writing in the same form, and DelimiterFromText reads a
 * separator setting.
 */
#include "imports/delimited_rows.h"

#include <QStringDecoder>

namespace {

constexpr QChar ccQuote = u'"';
// A quoted field may hold line breaks, but a stray quote must not swallow the rest of a
// file: a record runs over at most this many lines, else its first line stands alone.
constexpr int ciMaxRecordLines = 50;

} // namespace

QChar DelimiterFromText(const QString& text)
{
    if (text.isEmpty())
        return QChar();
    const QString trimmed = text.trimmed();
    // TAB in any case or the two characters backslash and t mean a tab; otherwise the first
    // character of the untrimmed text counts, so a setting of space plus semicolon gives a space.
    if (trimmed.compare(QLatin1String("TAB"), Qt::CaseInsensitive) == 0 || trimmed == QLatin1String("\\t"))
        return u'\t';
    return text.at(0);
}

QString DelimitedField(const QString& text, QChar separator)
{
    // A field is quoted only when it holds the separator, a quote or a line break; inner quotes
    // are doubled, so a"b becomes "a""b".
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QStringList SplitDelimitedRow(QStringView line, QChar separator, bool* unclosedQuote)
{
    QStringList fields;
    QString field;
    bool quoted = false;   // inside a quoted part
    bool fieldStart = true; // nothing of the field read yet
    // When the separator is the quote character itself, quotes get no special meaning.
    const bool quoting = separator != ccQuote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == ccQuote) {
                // Inside quotes a doubled quote stands for one quote; a single one ends the quoted
                // part, but the field goes on, so "ab"c gives abc.
                if (i + 1 < line.size() && line.at(i + 1) == ccQuote) {
                    field.append(ccQuote);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
            continue;
        }
        if (c == separator) {
            fields.append(field);
            field.clear();
            fieldStart = true;
            continue;
        }
        // A quote opens a quoted part only as a field's first character; elsewhere it is kept as
        // text, so a"b stays a"b.
        if (fieldStart && quoting && c == ccQuote) {
            quoted = true;
            fieldStart = false;
            continue;
        }
        fieldStart = false;
        field.append(c);
    }
    // The last field is always appended: an empty line gives one empty field, and a; gives two
    // fields.
    fields.append(field);
    if (unclosedQuote)
        *unclosedQuote = quoted;
    return fields;
}

QList<TDelimitedRecord> SplitDelimitedRecords(const QStringList& lines, QChar separator)
{
    QList<TDelimitedRecord> records;
    records.reserve(lines.size());
    qsizetype i = 0;
    while (i < lines.size()) {
        TDelimitedRecord record;
        // One-based number of the record's first line.
        record.iLine = int(i) + 1;
        QString text = lines.at(i);
        bool open = false;
        record.slFields = SplitDelimitedRow(text, separator, &open);
        qsizetype used = 1;
        if (open) {
            // Join the following lines while the quote stays open.
            QString joined = text;
            qsizetype n = 1;
            bool closed = false;
            QStringList fields;
            // Each added line splits the whole joined text again; joining stops at the end of the
            // lines or once ciMaxRecordLines lines are joined.
            while (i + n < lines.size() && n < ciMaxRecordLines) {
                joined += u'\n';
                joined += lines.at(i + n);
                ++n;
                bool stillOpen = false;
                fields = SplitDelimitedRow(joined, separator, &stillOpen);
                if (!stillOpen) {
                    closed = true;
                    break;
                }
            }
            if (closed) {
                record.slFields = fields;
                // The record took n lines, e.g. a quote opened on one line and closed two lines
                // later gives n = 3.
                used = n;
            } else {
                // Still open at the limit: the record keeps the fields of its first line alone,
                // and the next record starts on the line after it.
                record.bUnclosedQuote = true;
            }
        }
        record.iLineCount = int(used);
        records.append(record);
        i += used;
    }
    return records;
}

QStringList DecodeTextLines(const QByteArray& bytes, QString* encoding)
{
    QString text;
    QString name;
    // A byte order mark at the start decides the encoding.
    if (const auto bom = QStringConverter::encodingForData(bytes); bom.has_value()) {
        // Stateless: a sequence cut off at the end of the file is an error, not held back and lost.
        QStringDecoder decoder(*bom, QStringDecoder::Flag::Stateless);
        text = decoder(bytes);
        name = QString::fromLatin1(QStringConverter::nameForEncoding(*bom));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(bytes);
        name = QStringLiteral("UTF-8");
        // Without a mark UTF-8 is tried first; any invalid sequence makes the whole file be read
        // again as windows-1252.
        if (utf8.hasError()) {
            QStringDecoder ansi("windows-1252");
            text = ansi(bytes);
            name = QStringLiteral("windows-1252");
        }
    }
    if (encoding)
        *encoding = name;
    return SplitTextLines(text);
}

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // CR, LF and CRLF each end a line and CRLF counts once, so a CRLF b gives a and b, while a
        // LF LF b keeps an empty line between them.
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // A final line break adds no empty last line: a followed by LF gives just a.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

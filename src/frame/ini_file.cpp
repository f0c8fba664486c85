/*
 * Reads and writes an ini file without caching it: each call loads every line from disk, and each
 * write saves the whole edited list back. readLines decodes the file into lines. sectionRange
 * finds the first section whose name matches, and lineKey and lineValue split a line at its first
 * '='. The readers scan that range for the first matching key. Writes go through change (or
 * EraseSection), which edits the line list and passes it to writeLines to replace the file. Names
 * match without regard to case after trimming, and only the first of duplicate sections or keys is
 * ever seen.
 */
#include "frame/ini_file.h"

#include "frame/conversions.h"
#include "frame/log.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// "[name]" → "name"; empty for a line that is no section header.
QString sectionName(const QString& line)
{
    // Example: "  [ Main ] " gives "Main", and "[]" gives an empty name, although isSection still
    // counts it as a header.
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

// A header needs only the two brackets after trimming, so any such line ends the range of the
// section before it.
bool isSection(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

// A line starting with ';' or '#' after leading blanks is a comment, so "; a=b" never matches key
// "a".
bool isComment(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// Key of a "key=value" line; empty for other lines.
QString lineKey(const QString& line)
{
    if (isComment(line))
        return QString();
    // The split is at the first '=': "a=b=c" has key "a" and value "b=c". A line without '=' has
    // no key.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

// The value as stored. Blanks around a value are dropped (as an editor may add them), but
// a value made only of blanks is kept: a blank thousands separator must read as a blank.
QString lineValue(const QString& line)
{
    // Only called for lines whose key matched, so an '=' is present. Examples: "sep=   " keeps "
    // ", "sep= x " gives "x", and "sep=" gives "".
    const QString v = line.mid(line.indexOf(QLatin1Char('=')) + 1);
    const QString trimmed = v.trimmed();
    return trimmed.isEmpty() ? v : trimmed;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index range [begin, end) of the lines of a section; begin = -1 when it is missing.
std::pair<qsizetype, qsizetype> sectionRange(const QStringList& lines, const QString& section)
{
    // Example: for lines "[A]", "x=1", "[B]" and section "a", the result is {1, 2}. The range runs
    // to the next header or to the end of the list.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isSection(lines[i]) && sameName(sectionName(lines[i]), section.trimmed())) {
            qsizetype end = i + 1;
            while (end < lines.size() && !isSection(lines[end]))
                ++end;
            return {i + 1, end};
        }
    }
    return {-1, -1};
}

} // namespace

TVelaIniFile::TVelaIniFile(const QString& fileName) : fFileName(fileName) {}

bool TVelaIniFile::Exists() const
{
    return QFile::exists(fFileName);
}

QStringList TVelaIniFile::readLines() const
{
    QFile file(fFileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // The UTF-8 byte order mark is dropped so that a header on the first line still starts with
    // '['.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // If any byte is invalid UTF-8, the whole file is decoded again as Windows-1252.
    if (utf8.hasError())
        text = QStringDecoder("windows-1252").decode(bytes);
    // CR LF is replaced first, so "a\r\nb" becomes two lines rather than three.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A file ending in a line break would otherwise give an empty last line, and each save would
    // add one more blank line. An unreadable or missing file gives no lines, so reads return their
    // defaults and a write creates the file.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool TVelaIniFile::writeLines(const QStringList& lines)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was. Output is UTF-8 with LF line ends and no byte order mark.
    QSaveFile file(fFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return file.write(bytes) == bytes.size() && file.commit();
}

QString TVelaIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const QStringList lines = readLines();
    const auto [begin, end] = sectionRange(lines, section);
    // When the section is missing, begin and end are both -1, and the begin >= 0 test stops the
    // loop at once.
    for (qsizetype i = begin; begin >= 0 && i < end; ++i)
        if (sameName(lineKey(lines[i]), key.trimmed()))
            return lineValue(lines[i]);
    return def;
}

int TVelaIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    // A missing key reads as an empty text, which StringToInteger gets together with def.
    return StringToInteger(ReadString(section, key, QString()), def);
}

bool TVelaIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // Any nonzero number reads as true, so "2" and "-1" are true as well.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TVelaIniFile::ReadFloat(const QString& section, const QString& key, int digits, double def) const
{
    // The point scope covers both the formatting of the default and the parse, matching the way
    // WriteFloat stores values.
    TDecimalSeparatorScope point(QLatin1Char('.'));
    const QString text = ReadString(section, key, FloatToStringPoints(digits, def));
    return StringToFloat(text, def);
}

bool TVelaIniFile::change(const QString& section, const QString& key, const QString* value)
{
    QStringList lines = readLines();
    const auto [begin, end] = sectionRange(lines, section);
    // A null value means delete. Deleting from a missing section succeeds without writing.
    // Otherwise a new section goes at the end, after one blank separator line unless the file is
    // empty or already ends blank.
    if (begin < 0) {
        if (!value)
            return true;
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(key + QLatin1Char('=') + *value);
        return writeLines(lines);
    }
    for (qsizetype i = begin; i < end; ++i) {
        // The first matching line is replaced in place, so the key keeps its position. The key is
        // written as the caller spelled it, untrimmed.
        if (sameName(lineKey(lines[i]), key.trimmed())) {
            if (value)
                lines[i] = key + QLatin1Char('=') + *value;
            else
                lines.removeAt(i);
            return writeLines(lines);
        }
    }
    if (!value)
        return true;
    // New key: after the section's last non-blank line, so blank separators stay in place.
    qsizetype at = end;
    // Example: for "[A]", "x=1", "", "[B]", end is 3 and at steps back to 2, so the new key goes
    // before the blank line.
    while (at > begin && lines[at - 1].trimmed().isEmpty())
        --at;
    lines.insert(at, key + QLatin1Char('=') + *value);
    return writeLines(lines);
}

bool TVelaIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // A value on one line only: a line break would corrupt the file.
    QString clean = value;
    // Example: "a\r\nb" is stored as "a  b".
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return change(section, key, &clean);
}

bool TVelaIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    const bool ok = WriteString(section, key, QString::number(value));
    // Of the writers, only WriteInteger logs a failure.
    if (!ok)
        Prot0(QStringLiteral("Error on write INI %s %s %d"), {section, key, value}, esErr);
    return ok;
}

bool TVelaIniFile::WriteFloat(const QString& section, const QString& key, int digits, double value)
{
    TDecimalSeparatorScope point(QLatin1Char('.'));
    return WriteString(section, key, FloatToStringPoints(digits, value));
}

bool TVelaIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TVelaIniFile::SectionExists(const QString& section) const
{
    // Sections are matched by name only, so an empty section still exists.
    return sectionRange(readLines(), section).first >= 0;
}

bool TVelaIniFile::ValueExists(const QString& section, const QString& key) const
{
    const QStringList lines = readLines();
    const auto [begin, end] = sectionRange(lines, section);
    for (qsizetype i = begin; begin >= 0 && i < end; ++i)
        if (sameName(lineKey(lines[i]), key.trimmed()))
            return true;
    return false;
}

QStringList TVelaIniFile::ReadSections() const
{
    QStringList result;
    // Names come in file order, with duplicates, and "[]" gives an empty name.
    for (const QString& line : readLines())
        if (isSection(line))
            result.append(sectionName(line));
    return result;
}

QStringList TVelaIniFile::ReadSection(const QString& section) const
{
    const QStringList lines = readLines();
    const auto [begin, end] = sectionRange(lines, section);
    QStringList keys;
    for (qsizetype i = begin; begin >= 0 && i < end; ++i) {
        // Comment lines, blank lines and lines without '=' are skipped. Duplicate keys are all
        // listed.
        const QString k = lineKey(lines[i]);
        if (!k.isEmpty())
            keys.append(k);
    }
    return keys;
}

bool TVelaIniFile::DeleteKey(const QString& section, const QString& key)
{
    return change(section, key, nullptr);
}

bool TVelaIniFile::EraseSection(const QString& section)
{
    QStringList lines = readLines();
    const auto [begin, end] = sectionRange(lines, section);
    if (begin < 0)
        return true;
    lines.remove(begin - 1, end - begin + 1);
    return writeLines(lines);
}

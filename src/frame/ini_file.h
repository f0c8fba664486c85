#pragma once

#include <QString>
#include <QStringList>

// An ini file (sections in brackets, key=value lines) bound to one file name. It keeps no
// copy in memory: every read goes to the file and every write changes the file at once, so
// a value written by one window is seen by the next read anywhere else. Section and key
// names compare without regard to case. Booleans are stored as "1"/"0", floats always with
// a point. The file is read as UTF-8, or as Windows-1252 when it is not valid UTF-8 (an ini
// file from a Windows installation), and written as UTF-8.
class TVelaIniFile
{
public:
    explicit TVelaIniFile(const QString& fileName);

    const QString& FileName() const { return fFileName; }
    bool Exists() const;

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    double ReadFloat(const QString& section, const QString& key, int digits, double def) const;

    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteFloat(const QString& section, const QString& key, int digits, double value);
    bool WriteBool(const QString& section, const QString& key, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const; // the keys of a section
    bool DeleteKey(const QString& section, const QString& key);
    bool EraseSection(const QString& section);

private:
    QStringList readLines() const;
    bool writeLines(const QStringList& lines);
    // Changes (or, with `remove`, deletes) one key; creates section and key as needed.
    bool change(const QString& section, const QString& key, const QString* value);

    QString fFileName;
};

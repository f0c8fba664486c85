/*
 * Data-driven tests for the delimited-text helpers. They cover picking a separator from user text,
 * splitting one line into fields with quote handling, and quoting a field so it splits back to
 * itself. They also cover grouping physical lines into records when a quoted field spans line
 * breaks, and decoding raw bytes into lines together with the name of the encoding used. Each
 * check pairs a _data slot, which builds named rows, with a slot of the same name that fetches one
 * row and compares.
 */
#include "imports/delimited_rows.h"

#include <QtTest>

class TestDelimitedRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void delimiterFromText_data();
    void delimiterFromText();
    void splitRow_data();
    void splitRow();
    void fieldReadsBack_data();
    void fieldReadsBack();
    void recordsOverSeveralLines_data();
    void recordsOverSeveralLines();
    void decodeLines_data();
    void decodeLines();
};

// The rows cover the word forms of a tab (either case, the two-character escape, the real
// character) and a longer text, where only its first character counts. A blank is kept as a
// separator, and empty text must give a null QChar.
void TestDelimitedRows::delimiterFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("expected");
    QTest::newRow("semicolon") << QStringLiteral(";") << QChar(u';');
    QTest::newRow("comma") << QStringLiteral(",") << QChar(u',');
    QTest::newRow("TAB word") << QStringLiteral("TAB") << QChar(u'\t');
    QTest::newRow("tab word lower case") << QStringLiteral("tab") << QChar(u'\t');
    QTest::newRow("backslash t") << QStringLiteral("\\t") << QChar(u'\t');
    QTest::newRow("tab character") << QStringLiteral("\t") << QChar(u'\t');
    QTest::newRow("first character of a longer text") << QStringLiteral("|x") << QChar(u'|');
    QTest::newRow("blank is a separator") << QStringLiteral(" ") << QChar(u' ');
    QTest::newRow("empty") << QString() << QChar();
}

void TestDelimitedRows::delimiterFromText()
{
    QFETCH(QString, text);
    QFETCH(QChar, expected);
    QCOMPARE(DelimiterFromText(text), expected);
}

// The unclosed column is the expected value of the out flag after splitting. Quotes only open a
// field at its start, doubled quotes inside quotes become one, and text after a closing quote is
// appended to the field.
void TestDelimitedRows::splitRow_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("unclosed");
    const QChar comma = u',';
    QTest::newRow("plain") << QStringLiteral("a,b,c") << comma << QStringList{"a", "b", "c"} << false;
    // Three separators give four fields, because a leading and a trailing separator each close an
    // empty field.
    QTest::newRow("empty fields count") << QStringLiteral(",a,,") << comma << QStringList{"", "a", "", ""} << false;
    // An empty line still yields one empty field, not an empty list.
    QTest::newRow("empty line") << QString() << comma << QStringList{""} << false;
    QTest::newRow("blanks are kept") << QStringLiteral(" a , b") << comma << QStringList{" a ", " b"} << false;
    QTest::newRow("quoted separator")
        << QStringLiteral("1,\"LINESTRING (1 2,3 4)\",x") << comma << QStringList{"1", "LINESTRING (1 2,3 4)", "x"}
        << false;
    QTest::newRow("doubled quotes") << QStringLiteral("\"Schacht \"\"Nord\"\"\",2") << comma
                                    << QStringList{"Schacht \"Nord\"", "2"} << false;
    QTest::newRow("empty quoted field") << QStringLiteral("\"\",x") << comma << QStringList{"", "x"} << false;
    QTest::newRow("quote inside an unquoted field is a character")
        << QStringLiteral("a\"b,c") << comma << QStringList{"a\"b", "c"} << false;
    QTest::newRow("text after the closing quote stays")
        << QStringLiteral("\"ab\"cd,e") << comma << QStringList{"abcd", "e"} << false;
    // The line ends inside quotes, so the rest of it, separators included, becomes the last field
    // and the flag is set.
    QTest::newRow("unclosed quote keeps the rest")
        << QStringLiteral("1,\"ab,cd") << comma << QStringList{"1", "ab,cd"} << true;
    QTest::newRow("semicolon keeps commas")
        << QStringLiteral("LINESTRING (1 2,3 4);S1") << QChar(u';') << QStringList{"LINESTRING (1 2,3 4)", "S1"}
        << false;
    QTest::newRow("tab") << QStringLiteral("a\tb c\t") << QChar(u'\t') << QStringList{"a", "b c", ""} << false;
    // With the quote as separator no field is ever quoted, and the trailing quote closes an empty
    // third field.
    QTest::newRow("quote as separator splits at every quote")
        << QStringLiteral("a\"b\"") << QChar(u'"') << QStringList{"a", "b", ""} << false;
}

void TestDelimitedRows::splitRow()
{
    QFETCH(QString, line);
    QFETCH(QChar, separator);
    QFETCH(QStringList, fields);
    QFETCH(bool, unclosed);
    // The flag starts at the opposite of the expected value, so the comparison proves
    // SplitDelimitedRow wrote it rather than left it unchanged.
    bool open = !unclosed;
    QCOMPARE(SplitDelimitedRow(line, separator, &open), fields);
    QCOMPARE(open, unclosed);
}

// Each row gives a text and how DelimitedField writes it. A text holding a semicolon, a quote or a
// line break is wrapped in quotes with inner quotes doubled; any other text is left as it is.
void TestDelimitedRows::fieldReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "Rand Nord" << "Rand Nord";
    QTest::newRow("separator") << "Rand; Nord" << "\"Rand; Nord\"";
    QTest::newRow("quote") << "12\" Rohr" << "\"12\"\" Rohr\"";
    QTest::newRow("line break") << "a\nb" << "\"a\nb\"";
    QTest::newRow("empty") << "" << "";
}

void TestDelimitedRows::fieldReadsBack()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(DelimitedField(text), written);
    // The round trip is only checked for single-line texts, since one split line cannot hold a
    // line break. Appending ";x" shows that the quoted field ends exactly where it should.
    if (!text.contains(QLatin1Char('\n')))
        QCOMPARE(SplitDelimitedRow(DelimitedField(text) + QStringLiteral(";x"), QLatin1Char(';')),
                 (QStringList{text, QStringLiteral("x")}));
}

void TestDelimitedRows::recordsOverSeveralLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("startLines");
    QTest::addColumn<QStringList>("lastFields");
    QTest::addColumn<bool>("lastUnclosed");
    QTest::newRow("one line each") << QStringList{"a,b", "", "c,d"} << QList<int>{1, 2, 3} << QStringList{"c", "d"}
                                   << false;
    QTest::newRow("line break inside quotes")
        << QStringList{"1,\"first", "second\",x", "2,y"} << QList<int>{1, 3} << QStringList{"2", "y"} << false;
    QTest::newRow("quoted line break is the record's text")
        << QStringList{"1,\"first", "second\",x"} << QList<int>{1} << QStringList{"1", "first\nsecond", "x"} << false;
    QStringList stray{"1,\"open"};
    for (int i = 0; i < 60; ++i)
        stray << QStringLiteral("%1,b").arg(i);
    QList<int> starts{1};
    for (int i = 0; i < 60; ++i)
        starts << i + 2;
    QTest::newRow("a stray quote does not swallow the file") << stray << starts << QStringList{"59", "b"} << false;
    QTest::newRow("file ends inside quotes")
        << QStringList{"a", "1,\"x", "y"} << QList<int>{1, 2, 3} << QStringList{"y"} << false;
}

void TestDelimitedRows::recordsOverSeveralLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, startLines);
    QFETCH(QStringList, lastFields);
    QFETCH(bool, lastUnclosed);
    const QList<TDelimitedRecord> records = SplitDelimitedRecords(lines, u',');
    QList<int> starts;
    for (const TDelimitedRecord& r : records)
        starts << r.iLine;
    QCOMPARE(starts, startLines);
    QCOMPARE(records.last().slFields, lastFields);
    QCOMPARE(records.last().bUnclosedQuote, lastUnclosed);
    // Only this row also checks the middle record, found by its data tag.
    if (QByteArray(QTest::currentDataTag()) == "file ends inside quotes") {
        QVERIFY(records.at(1).bUnclosedQuote);
        QCOMPARE(records.at(1).slFields, (QStringList{"1", "x"}));
    }
}

// Each row gives raw bytes, the expected lines and the encoding name DecodeTextLines must report.
// A byte-order mark selects UTF-8 or UTF-16LE and is not part of the first line. Rows whose bytes
// are not valid UTF-8 expect windows-1252.
void TestDelimitedRows::decodeLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("encoding");
    const QString strasse = QStringLiteral("Stra\u00dfe;\u00d6l");
    // A final line break adds no empty line, so this gives two lines, not three.
    QTest::newRow("utf-8 without mark") << strasse.toUtf8() + "\r\nx\r\n" << QStringList{strasse, "x"}
                                        << QStringLiteral("UTF-8");
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + strasse.toUtf8() << QStringList{strasse}
                                     << QStringLiteral("UTF-8");
    QTest::newRow("windows-1252") << QByteArray("Stra\xDF""e;\xD6l\n\x80") << QStringList{strasse, "\u20ac"}
                                  << QStringLiteral("windows-1252");
    // The only byte above 127 at the very end, with no line break after it.
    QTest::newRow("windows-1252 ending in an umlaut") << QByteArray("Ma\xDF") << QStringList{"Ma\u00df"}
                                                      << QStringLiteral("windows-1252");
    // This builds UTF-16 little-endian by hand: the byte-order mark, then the low byte of each
    // character before its high byte.
    QByteArray utf16("\xFF\xFE");
    for (QChar c : QStringLiteral("a;\u00e4\nb"))
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    QTest::newRow("utf-16 with mark") << utf16 << QStringList{"a;\u00e4", "b"} << QStringLiteral("UTF-16LE");
    // A lone CR, an LF and a CR LF each end one line, so the two CR LF pairs in a row leave
    // exactly one empty line.
    QTest::newRow("mixed line ends") << QByteArray("a\rb\nc\r\n\r\nd") << QStringList{"a", "b", "c", "", "d"}
                                     << QStringLiteral("UTF-8");
    // Empty input gives no lines at all, and UTF-8 is still reported as the encoding.
    QTest::newRow("empty") << QByteArray() << QStringList{} << QStringLiteral("UTF-8");
}

void TestDelimitedRows::decodeLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QString, encoding);
    QString used;
    QCOMPARE(DecodeTextLines(bytes, &used), lines);
    QCOMPARE(used, encoding);
}

// QTEST_APPLESS_MAIN runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestDelimitedRows)
#include "tst_delimited_rows.moc"

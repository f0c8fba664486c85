/*
 * Tests the TPara settings object against its ini file. It covers which keys LoadParams reads and
 * with which defaults, how it creates the project and coordinate folders, and how it cleans the
 * separator pairs. It also covers which sections and keys SaveParams writes and in which order.
 * TParaFixture gives each test a fresh environment whose ini file is reached through the global
 * Env, and Reload rebuilds the object from that file so a save can be checked across a restart.
 * initTestCase saves once from an empty environment and keeps a copy, which the data-driven
 * defaults test reads row by row.
 */
#include <QtTest>

#include "common/test_env.h"
#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/ini_file.h"
#include "settings/para.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

// Replaces the whole file. A failed open is recorded as a test failure, but QVERIFY returns only
// from this helper.
void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A missing or unreadable file reads as an empty array.
QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sections of an ini text in file order, and the keys of one section in file order.
QStringList sectionsOf(const QByteArray& text)
{
    QStringList result;
    // For "[Path]" the ']' is at index 5, so mid(1, 4) gives Path. Lines are not trimmed, so a
    // header counts only when it starts in the first column.
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith('['))
            result.append(QString::fromUtf8(line.mid(1, line.indexOf(']') - 1)));
    return result;
}

// Tracks whether the last header named the wanted section. Every line there containing '=' adds
// the text before its first '=', so "XMLSep=," gives XMLSep and blank lines are skipped.
QStringList keysOf(const QByteArray& text, const QString& section)
{
    QStringList result;
    bool inside = false;
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith('[')) {
            inside = QString::fromUtf8(line.mid(1, line.indexOf(']') - 1)) == section;
            continue;
        }
        if (inside && line.contains('='))
            result.append(QString::fromUtf8(line.left(line.indexOf('='))));
    }
    return result;
}

} // namespace

// A fresh environment in a temporary folder with a documents folder of its own.
struct TParaFixture
{
    TTestEnvironment env;
    // Reload resets this pointer, so after a reload only the object Reload returned is valid.
    std::unique_ptr<TPara> para;

    TParaFixture()
    {
        env.CreateEnv();
        para = std::make_unique<TPara>(DocumentsDir());
    }
    // The fixture does not create this folder; LoadParams makes VDrenova below it when no project
    // directory is stored.
    QString DocumentsDir() const { return env.Root() + QStringLiteral("/docs"); }
    // Both accessors read the global Env, so they refer to the environment made by the last
    // CreateEnv.
    QString IniFileName() const { return Env->fIniFileName; }
    TVelaIniFile& Ini() const { return *Env->fIniFile; }
    // A second settings object reading the same ini file, as after a restart.
    std::unique_ptr<TPara> Reload()
    {
        // The old object is destroyed first so that the global Para, which follows each object's
        // lifetime, ends up pointing at the fresh one. f.para is null afterwards.
        para.reset();
        auto fresh = std::make_unique<TPara>(DocumentsDir());
        fresh->LoadParams();
        return fresh;
    }
};

// Each slot builds its own fixture, so no ini file carries over between tests; fDefaultsIni is the
// only state they share.
class TestPara : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void globalPointerFollowsLifetime();
    void defaultsAsWritten_data();
    void defaultsAsWritten();
    void defaultDirectoriesAreCreated();
    void emptyStoredDirectoryGivesDefault_data();
    void emptyStoredDirectoryGivesDefault();
    void separators_data();
    void separators();
    void roundTripKeepsEveryValue();
    void floatsAreStoredWithPointWhateverTheWorkingSeparator();
    void saveParamsOrder();
    void saveParamsLeavesForeignKeys();
    void loadDoesNotWriteTheIniFile();
    void getActProjekt_data();
    void getActProjekt();
    void saveEndWritesTheOpenProject();
    void workingSeparatorsFollowTheXmlSettings();

private:
    // The ini file that saving the settings of an empty ini file writes.
    QTemporaryDir fDefaultsDir;
    // Path of the copy inside fDefaultsDir. The temporary folder lives as long as the test object,
    // so the file stays available for every row.
    QString fDefaultsIni;
};

void TestPara::initTestCase()
{
    TParaFixture f;
    // Loading and then saving with no ini file present writes each setting at its default; copying
    // the result keeps it apart from the later fixtures.
    f.para->LoadParams();
    f.para->SaveParams();
    fDefaultsIni = fDefaultsDir.filePath(QStringLiteral("defaults.ini"));
    QVERIFY(QFile::copy(f.IniFileName(), fDefaultsIni));
}

void TestPara::globalPointerFollowsLifetime()
{
    TTestEnvironment env;
    env.CreateEnv();
    // No TPara exists between tests, so Para starts as null. Constructing an object sets Para to
    // it, and destroying it clears Para again.
    QVERIFY(Para == nullptr);
    {
        TPara para(env.Root());
        QCOMPARE(Para, &para);
    }
    QVERIFY(Para == nullptr);
}

void TestPara::defaultsAsWritten_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Row names read Section/Key, for example Graph/GraphBK.
    auto row = [](const char* section, const char* key, const QString& expected) {
        QTest::addRow("%s/%s", section, key)
            << QString::fromLatin1(section) << QString::fromLatin1(key) << expected;
    };
    row("Extensions", "KoordSep", QStringLiteral("."));
    row("Extensions", "KoordThSep", QStringLiteral(" "));
    row("Extensions", "XMLSep", QStringLiteral("."));
    row("Extensions", "XMLThSep", QStringLiteral(" "));
    // The column numbers pair by position with koordKeys: Nr1 is 1, Nr2 is 10 and HD2 is 95. Both
    // arrays hold 26 entries, which is the loop bound.
    const int koordCol[] = {1,  10, 44, 45, 47, 52, 11, 21, 23, 33, 36, 42, 60,
                            65, 66, 70, 71, 75, 76, 80, 81, 85, 86, 90, 91, 95};
    const char* koordKeys[] = {"Nr1", "Nr2", "PC1", "PC2",     "Bem1",    "Bem2",   "X1",     "X2",  "Y1",
                               "Y2",  "Z1",  "Z2",  "NrFSch1", "NrFSch2", "KSTyp1", "KSTyp2", "ST1", "ST2",
                               "SM1", "SM2", "SD1", "SD2",     "HM1",     "HM2",    "HD1",    "HD2"};
    for (int i = 0; i < 26; ++i)
        row("KoordCol", koordKeys[i], QString::number(koordCol[i]));
    row("Main", "SnglWindows", QStringLiteral("0"));
    row("Main", "OpenLastProjekt", QStringLiteral("1"));
    row("Main", "LastProjekt", QString());
    row("Graph", "GraphBK", QStringLiteral("16777215"));
    row("Graph", "GraphFrame", QStringLiteral("14540253"));
    row("Graph", "ActivePnt", QStringLiteral("16711935"));
    row("Graph", "GraphErr", QStringLiteral("255"));
    row("Graph", "CrvKoord", QStringLiteral("8421504"));
    row("Graph", "CrvKoordNum", QStringLiteral("8421504"));
    row("Graph", "CrvSchacht", QStringLiteral("13771814"));
    row("Graph", "CrvSchachtNum", QStringLiteral("13771814"));
    row("Graph", "CrvAP", QStringLiteral("15784704"));
    row("Graph", "CrvAPNum", QStringLiteral("15784704"));
    row("Graph", "CrvHaltung", QStringLiteral("1972950"));
    row("Graph", "CrvHaltungNum", QStringLiteral("1972950"));
    row("Graph", "CrvLeitung", QStringLiteral("3643129"));
    row("Graph", "CrvLeitungNum", QStringLiteral("3643129"));
    row("Graph", "CrvRinne", QStringLiteral("3873693"));
    row("Graph", "CrvRinneNum", QStringLiteral("3873693"));
    row("Graph", "CrvGerinne", QStringLiteral("6298277"));
    row("Graph", "CrvGerinneNum", QStringLiteral("6298277"));
    row("Graph", "CrvBauwerk", QStringLiteral("1104936"));
    row("Graph", "CrvBauwerkNum", QStringLiteral("1104936"));
    row("Graph", "CrvUnknown", QStringLiteral("0"));
    row("Graph", "CrvUnknownNum", QStringLiteral("0"));
    row("Graph", "GrafikNummer", QStringLiteral("1"));
    row("Graph", "GrafikLaenge", QStringLiteral("1"));
    row("Graph", "GrafikLaenge2D", QStringLiteral("1"));
    row("Graph", "GrafikGefaelle", QStringLiteral("1"));
    row("Graph", "GrafikGefaellePromille", QStringLiteral("0"));
    row("Graph", "GrafikMaterial", QStringLiteral("0"));
    row("Graph", "GrafikDimension", QStringLiteral("0"));
    // The graph border is stored with two decimals, the catch radii below with three.
    row("Graph", "GraphBorder", QStringLiteral("10.00"));
    row("Params", "CopyLast", QStringLiteral("1"));
    row("Params", "BackUp", QStringLiteral("1"));
    row("Params", "SchachtSohleFang", QStringLiteral("1"));
    row("Params", "SchachtSohleFangRadius", QStringLiteral("1.000"));
    row("Params", "BauwerkFang", QStringLiteral("1"));
    row("Params", "BauwerkFangRadius", QStringLiteral("1.000"));
    row("Params", "ColorMode", QStringLiteral("1"));
    row("Params", "KantenGeoDatenAuto", QStringLiteral("0"));
    row("Params", "WriteXMLNS", QStringLiteral("1"));
    row("Params", "XMLPrefix", QString());
    row("Params", "XMLNamespaceURI", QStringLiteral("http://www.ofd-hannover.la/Identifikation"));
    row("Params", "DeleteXMLNSEmpty", QStringLiteral("1"));
    for (const char* codes : {"SchachtDeckelCodes", "SchachtSohleCodes", "APCodes", "HaltungCodes",
                              "LeitungCodes", "RinneCodes", "GerinneCodes", "BauwerkCodes"})
        row("Params", codes, QString());
}

// An ini file without any of the settings: every key gets its default, and saving writes
// the defaults in the stored format.
void TestPara::defaultsAsWritten()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    // ValueExists tells an empty stored value apart from an absent key, and the <missing> default
    // also makes an absent key fail the comparison.
    const TVelaIniFile ini(fDefaultsIni);
    QVERIFY(ini.ValueExists(section, key));
    QCOMPARE(ini.ReadString(section, key, QStringLiteral("<missing>")), expected);
}

void TestPara::defaultDirectoriesAreCreated()
{
    TParaFixture f;
    const QString expected = f.DocumentsDir() + QStringLiteral("/VDrenova");
    // The default directory must not exist before loading, so the isDir check below proves that
    // LoadParams created it.
    QVERIFY(!QFileInfo::exists(expected));
    f.para->LoadParams();
    QCOMPARE(f.para->sProjektPath, expected);
    QCOMPARE(f.para->sKoordPath, expected);
    QVERIFY(QFileInfo(expected).isDir());
}

void TestPara::emptyStoredDirectoryGivesDefault_data()
{
    // Directories below the test folder; "-" is the default project directory.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("projekt");
    QTest::addColumn<QString>("koord");

    // In the test each '@' is replaced with the test root, so these paths lie below it.
    QTest::newRow("KoordPath empty") << QByteArray("[Path]\nProjektPath=@/proj/a/b\nKoordPath=\n") << "/proj/a/b"
                                     << "/proj/a/b";
    // A value made only of blanks counts as empty, just like no value at all.
    QTest::newRow("KoordPath blank") << QByteArray("[Path]\nProjektPath=@/proj/a/b\nKoordPath=   \n") << "/proj/a/b"
                                     << "/proj/a/b";
    QTest::newRow("KoordPath missing") << QByteArray("[Path]\nProjektPath=@/proj/a/b\n") << "/proj/a/b" << "/proj/a/b";
    QTest::newRow("KoordPath own") << QByteArray("[Path]\nProjektPath=@/proj\nKoordPath=@/koord/x\n") << "/proj"
                                   << "/koord/x";
    // Without a Path section, both directories fall back to VDrenova below the documents folder.
    QTest::newRow("both missing") << QByteArray("[Main]\nSnglWindows=1\n") << "-" << "-";
    QTest::newRow("ProjektPath empty") << QByteArray("[Path]\nProjektPath=\n") << "-" << "-";
    // An empty project path falls back to the default even when the coordinate path is set.
    QTest::newRow("ProjektPath empty, KoordPath own")
        << QByteArray("[Path]\nProjektPath=\nKoordPath=@/koord\n") << "-" << "/koord";
}

// The stored project directory is used (and created with its parents); an empty or missing
// coordinate directory becomes the project directory, and both are created.
void TestPara::emptyStoredDirectoryGivesDefault()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, projekt);
    QFETCH(QString, koord);

    TParaFixture f;
    // After this replace, /proj/a/b in a row means that folder below the test root.
    writeFile(f.IniFileName(), ini.replace('@', f.env.Root().toUtf8()));
    f.para->LoadParams();

    const auto dir = [&f](const QString& d) {
        // Maps a row value to the path LoadParams must choose: "-" is the default VDrenova folder,
        // and anything else hangs below the test root.
        return d == u"-" ? f.DocumentsDir() + QStringLiteral("/VDrenova") : f.env.Root() + d;
    };
    QCOMPARE(f.para->sProjektPath, dir(projekt));
    // Nested folders such as /proj/a/b have to be created together with their parents.
    QVERIFY(QFileInfo(dir(projekt)).isDir());
    QCOMPARE(f.para->sKoordPath, dir(koord));
    QVERIFY(QFileInfo(dir(koord)).isDir());
}

void TestPara::separators_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("xml");   // decimal + thousands
    QTest::addColumn<QString>("koord"); // decimal + thousands

    // With nothing stored, both pairs are a point and a blank.
    QTest::newRow("no section Extensions") << QByteArray("[Main]\nSnglWindows=0\n") << ". "
                                           << ". ";
    // The decimal and thousands separators may not be the same character; an equal pair returns to
    // a point and a blank.
    QTest::newRow("equal pair is reset") << QByteArray("[Extensions]\nXMLSep=,\nXMLThSep=,\n") << ". "
                                         << ". ";
    // A stored blank thousands separator is kept, not treated as missing, and pairs with the
    // comma.
    QTest::newRow("blank thousands stays blank")
        << QByteArray("[Extensions]\nXMLSep=,\nXMLThSep= \nKoordSep=,\nKoordThSep= \n") << ", "
        << ", ";
    QTest::newRow("comma and point") << QByteArray(
                                            "[Extensions]\nXMLSep=,\nXMLThSep=.\nKoordSep=,\nKoordThSep=.\n")
                                     << ",."
                                     << ",.";
    // Empty values give the defaults, as if the keys were missing.
    QTest::newRow("empty texts") << QByteArray("[Extensions]\nXMLSep=\nXMLThSep=\nKoordSep=\nKoordThSep=\n")
                                 << ". "
                                 << ". ";
    // A decimal separator made of blanks is replaced by the point, and the thousands separator
    // stays at its default blank.
    QTest::newRow("blank decimal gives point") << QByteArray("[Extensions]\nXMLSep= \nKoordSep=  \n") << ". "
                                               << ". ";
    // Only the first character is kept: ",;" gives a comma and "'x" an apostrophe.
    QTest::newRow("first character counts")
        << QByteArray("[Extensions]\nXMLSep=,;\nXMLThSep='x\nKoordSep=,,\nKoordThSep=..\n") << ",'"
        << ",.";
    // A point as thousands separator with no decimal separator stored meets the default
    // point: the pair is reset.
    QTest::newRow("thousands point meets default decimal") << QByteArray("[Extensions]\nXMLThSep=.\n") << ". "
                                                           << ". ";
    // Each pair is checked on its own: the coordinate pair "." and "." resets to a point and a
    // blank, while the XML pair keeps comma and point.
    QTest::newRow("pairs are independent")
        << QByteArray("[Extensions]\nXMLSep=,\nXMLThSep=.\nKoordSep=.\nKoordThSep=.\n") << ",."
        << ". ";
}

void TestPara::separators()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, xml);
    QFETCH(QString, koord);

    TParaFixture f;
    writeFile(f.IniFileName(), ini);
    f.para->LoadParams();
    // The two characters are joined, decimal first, into a string to compare with the row.
    QCOMPARE(QString(f.para->cXMLDecSeparator) + f.para->cXMLThSeparator, xml);
    QCOMPARE(QString(f.para->sKoordDecSeparator) + f.para->sKoordThSeparator, koord);

    // Written back as one character each, and read again as they are.
    f.para->SaveParams();
    // XMLSep gets the first character and XMLThSep the second, so a blank thousands separator is
    // written as a single blank.
    QCOMPARE(f.Ini().ReadString(QStringLiteral("Extensions"), QStringLiteral("XMLSep"), QString()),
             xml.left(1));
    QCOMPARE(f.Ini().ReadString(QStringLiteral("Extensions"), QStringLiteral("XMLThSep"), QString()),
             xml.mid(1));
    // The reload checks that the cleaned values come back unchanged once saved, including the
    // coordinate pair, which is not read from the file here.
    std::unique_ptr<TPara> again = f.Reload();
    QCOMPARE(QString(again->cXMLDecSeparator) + again->cXMLThSeparator, xml);
    QCOMPARE(QString(again->sKoordDecSeparator) + again->sKoordThSeparator, koord);
}

// Every key that LoadParams reads comes back as SaveParams wrote it: a settings object that
// loads the file and saves it into a fresh file writes the very same text.
void TestPara::roundTripKeepsEveryValue()
{
    TParaFixture f;
    TPara& p = *f.para;
    p.LoadParams();
    p.sProjektPath = f.env.Root() + QStringLiteral("/Projekte mit Blank");
    p.sKoordPath = f.env.Root() + QStringLiteral("/Koord/Ü");
    p.sKoordDecSeparator = QLatin1Char(',');
    p.sKoordThSeparator = QLatin1Char('\'');
    p.cXMLDecSeparator = QLatin1Char(',');
    p.cXMLThSeparator = QLatin1Char('.');
    int n = 100;
    // Gives each column key a distinct number from 100 upwards in table order, so a mix-up of two
    // keys would show after the round trip.
    for (const TKoordColKey& k : caKoordColKeys)
        p.uKoordCol.*k.pField = n++;
    p.bSnglWindows = true;
    p.bOpenLastProjekt = false;
    p.sLastProjekt = QStringLiteral("/x/Letztes Projekt.xmlprj");
    quint32 color = 0x010203;
    // Colours start at 0x010203 and grow by 0x030507 each step, so no two colour keys share a
    // value.
    for (const TParaColorKey& c : TPara::ColorKeys()) {
        p.*c.pField = color;
        color += 0x030507;
    }
    // Every label switch is set opposite to its default, so a key that is not saved would read
    // back wrong.
    for (const TParaSwitchKey& s : TPara::LabelSwitchKeys())
        p.*s.pField = !s.bDefault;
    // 12.5 fits exactly in two decimals, and 0.25 and 2.125 fit exactly in three, so the stored
    // text loses nothing.
    p.dGraphBorder = 12.5;
    p.bCopyLast = false;
    p.bBackUp = false;
    p.bSchachtSohleFang = false;
    p.dSchachtFangRadius = 0.25;
    p.bBauwerkFang = false;
    p.dBauwerkFangRadius = 2.125;
    p.bColorMode = false;
    p.bKantenGeoDatenAuto = true;
    p.bWriteXMLNS = false;
    p.sXMLPrefix = QStringLiteral("isy");
    p.sXMLNamespaceURI = QStringLiteral("urn:example");
    p.bDeleteXMLNSEmpty = false;
    p.sSchachtDeckelCodes = QStringLiteral("SD;SD1");
    p.sSchachtSohleCodes = QStringLiteral("SS");
    p.sAPCodes = QStringLiteral("AP;ap");
    p.sHaltungCodes = QStringLiteral("H");
    p.sLeitungCodes = QStringLiteral("L");
    p.sRinneCodes = QStringLiteral("R");
    p.sGerinneCodes = QStringLiteral("G");
    p.sBauwerkCodes = QStringLiteral("B;BW");
    p.SaveParams();
    const QByteArray first = readFile(f.IniFileName());
    const quint32 haltung = p.cCrvHaltung; // p goes away with the reload

    std::unique_ptr<TPara> again = f.Reload();
    QCOMPARE(again->sKoordPath, f.env.Root() + QStringLiteral("/Koord/Ü"));
    QCOMPARE(again->cXMLThSeparator, QLatin1Char('.'));
    // HD2 is the 26th column key, so it received 100 + 25 = 125.
    QCOMPARE(again->uKoordCol.iHD2, 125);
    QCOMPARE(again->cCrvHaltung, haltung);
    QCOMPARE(again->dBauwerkFangRadius, 2.125);
    QCOMPARE(again->sBauwerkCodes, QStringLiteral("B;BW"));

    // The reloaded object writes into a file that no longer exists. Equal bytes prove that loading
    // followed by saving reproduces every key and its format.
    QVERIFY(QFile::remove(f.IniFileName()));
    again->SaveParams();
    QCOMPARE(readFile(f.IniFileName()), first);
}

// After start-up the working separator may be a comma; the ini file keeps points, and a
// value written with a point reads the same.
void TestPara::floatsAreStoredWithPointWhateverTheWorkingSeparator()
{
    TParaFixture f;
    // The working format is set to comma and point, as after start-up with a comma as the XML
    // separator.
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    FormatSettings().ThousandSeparator = QLatin1Char('.');
    f.para->dGraphBorder = 2.5;
    f.para->dSchachtFangRadius = 0.75;
    f.para->SaveParams();
    // The ini file keeps the point: 2.5 with two decimals reads 2.50, and 0.75 with three reads
    // 0.750.
    QCOMPARE(f.Ini().ReadString(QStringLiteral("Graph"), QStringLiteral("GraphBorder"), QString()),
             QStringLiteral("2.50"));
    QCOMPARE(
        f.Ini().ReadString(QStringLiteral("Params"), QStringLiteral("SchachtSohleFangRadius"), QString()),
        QStringLiteral("0.750"));
    std::unique_ptr<TPara> again = f.Reload();
    QCOMPARE(again->dGraphBorder, 2.5);
    QCOMPARE(again->dSchachtFangRadius, 0.75);
    // Loading left the working comma in place.
    QCOMPARE(FormatSettings().DecimalSeparator, QLatin1Char(','));
}

void TestPara::saveParamsOrder()
{
    TParaFixture f;
    f.para->SaveParams();
    const QByteArray text = readFile(f.IniFileName());

    // With no ini file present, SaveParams writes six sections in this fixed order.
    QCOMPARE(sectionsOf(text),
             QStringList({QStringLiteral("Path"), QStringLiteral("Extensions"), QStringLiteral("KoordCol"),
                          QStringLiteral("Main"), QStringLiteral("Graph"), QStringLiteral("Params")}));
    QCOMPARE(keysOf(text, QStringLiteral("Path")),
             QStringList({QStringLiteral("ProjektPath"), QStringLiteral("KoordPath"), QStringLiteral("SchemaPath")}));
    QCOMPARE(keysOf(text, QStringLiteral("Extensions")),
             QStringList({QStringLiteral("KoordSep"), QStringLiteral("KoordThSep"), QStringLiteral("XMLSep"),
                          QStringLiteral("XMLThSep")}));
    QCOMPARE(keysOf(text, QStringLiteral("KoordCol")).first(), QStringLiteral("Nr1"));
    QCOMPARE(keysOf(text, QStringLiteral("KoordCol")).last(), QStringLiteral("HD2"));
    QCOMPARE(keysOf(text, QStringLiteral("Main")),
             QStringList({QStringLiteral("SnglWindows"), QStringLiteral("OpenLastProjekt"),
                          QStringLiteral("LastProjekt")}));
    // Graph: colours, then the label switches, and the margin last of all.
    const QStringList graph = keysOf(text, QStringLiteral("Graph"));
    // There are 22 colour keys, 7 label switches and the border: GraphBK sits at 0, CrvUnknownNum
    // at 21, GrafikNummer at 22, GrafikDimension at 28 and GraphBorder at 29.
    QCOMPARE(graph.size(), 22 + 7 + 1);
    QCOMPARE(graph.at(0), QStringLiteral("GraphBK"));
    QCOMPARE(graph.at(21), QStringLiteral("CrvUnknownNum"));
    QCOMPARE(graph.at(22), QStringLiteral("GrafikNummer"));
    QCOMPARE(graph.at(28), QStringLiteral("GrafikDimension"));
    QCOMPARE(graph.last(), QStringLiteral("GraphBorder"));
    const QStringList params = keysOf(text, QStringLiteral("Params"));
    QCOMPARE(params.first(), QStringLiteral("CopyLast"));
    QCOMPARE(params.last(), QStringLiteral("BauwerkCodes"));
    // Twelve switches and values followed by eight code lists give 20 keys, ending with
    // BauwerkCodes.
    QCOMPARE(params.size(), 20);
}

// Keys that belong to others (window positions, the window style, the field switches) are
// neither read nor changed by the settings.
void TestPara::saveParamsLeavesForeignKeys()
{
    TParaFixture f;
    writeFile(f.IniFileName(), "[frmMain]\nLeft=5\n\n[Main]\nColorStyle=Fusion\nSnglWindows=1\n\n"
                               "[CheckBoxes]\ncb_fraATA_pnlPA724_57=0\n");
    // SnglWindows=1 in [Main] is read even though a foreign key shares that section.
    f.para->LoadParams();
    QVERIFY(f.para->bSnglWindows);
    f.para->bSnglWindows = false;
    f.para->SaveParams();
    QCOMPARE(f.Ini().ReadString(QStringLiteral("frmMain"), QStringLiteral("Left"), QString()),
             QStringLiteral("5"));
    QCOMPARE(f.Ini().ReadString(QStringLiteral("Main"), QStringLiteral("ColorStyle"), QString()),
             QStringLiteral("Fusion"));
    QCOMPARE(f.Ini().ReadString(QStringLiteral("Main"), QStringLiteral("SnglWindows"), QString()),
             QStringLiteral("0"));
    // ReadSection lists key names, and the field switch section still holds its single key.
    QCOMPARE(f.Ini().ReadSection(QStringLiteral("CheckBoxes")),
             QStringList{QStringLiteral("cb_fraATA_pnlPA724_57")});
    // Sections already in the file keep their place, so the foreign frmMain stays first.
    QCOMPARE(sectionsOf(readFile(f.IniFileName())).first(), QStringLiteral("frmMain"));
}

void TestPara::loadDoesNotWriteTheIniFile()
{
    TParaFixture f;
    f.para->LoadParams();
    // Loading on a fresh environment leaves no ini file behind, even though it may create folders.
    QVERIFY(!QFileInfo::exists(f.IniFileName()));
}

void TestPara::getActProjekt_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");

    // Path and file are joined with one separator, and a trailing separator in the path is not
    // doubled.
    QTest::newRow("joined") << "/data/proj"
                            << "Netz.xmlprj"
                            << "/data/proj/Netz.xmlprj";
    QTest::newRow("path with separator") << "/data/proj/"
                                         << "Netz.xmlprj"
                                         << "/data/proj/Netz.xmlprj";
    // An empty or blank file name gives an empty string, whatever the path.
    QTest::newRow("no file") << "/data/proj"
                             << ""
                             << "";
    QTest::newRow("blank file") << "/data/proj"
                                << "   "
                                << "";
    // Without a path, the file name comes back alone.
    QTest::newRow("no path") << ""
                             << "Netz.xmlprj"
                             << "Netz.xmlprj";
}

void TestPara::getActProjekt()
{
    QFETCH(QString, path);
    QFETCH(QString, file);
    QFETCH(QString, expected);

    TParaFixture f;
    f.para->sActProjektPath = path;
    f.para->sActProjektFile = file;
    QCOMPARE(f.para->GetActProjekt(), expected);
}

// Program end: SaveParams writes the last project as it was loaded, SaveEnd afterwards puts
// the project that is open now; with none open, LastProjekt becomes empty.
void TestPara::saveEndWritesTheOpenProject()
{
    TParaFixture f;
    f.para->sLastProjekt = QStringLiteral("/old/Alt.xmlprj");
    f.para->sActProjektPath = QStringLiteral("/new");
    f.para->sActProjektFile = QStringLiteral("Neu.xmlprj");
    // SaveParams writes sLastProjekt as it is; SaveEnd then overwrites it with path and file
    // joined.
    f.para->SaveParams();
    f.para->SaveEnd();
    QCOMPARE(f.Ini().ReadString(QStringLiteral("Main"), QStringLiteral("LastProjekt"), QString()),
             QStringLiteral("/new/Neu.xmlprj"));

    // With no file name GetActProjekt is empty, and SaveEnd still writes the key with an empty
    // value. The default "x" in the read below would show a missing key.
    f.para->sActProjektFile.clear();
    f.para->SaveEnd();
    QVERIFY(f.Ini().ValueExists(QStringLiteral("Main"), QStringLiteral("LastProjekt")));
    QCOMPARE(f.Ini().ReadString(QStringLiteral("Main"), QStringLiteral("LastProjekt"), QStringLiteral("x")),
             QString());
}

// Start-up: after loading, converting numbers without naming separators uses the
// separators of the ISYBAU file, not those of the platform.
void TestPara::workingSeparatorsFollowTheXmlSettings()
{
    TParaFixture f;
    // The XML pair is comma and point, the coordinate decimal is a point, and KoordThSep keeps its
    // default.
    writeFile(f.IniFileName(), "[Extensions]\nXMLSep=,\nXMLThSep=.\nKoordSep=.\n");
    f.para->LoadParams();
    // It is the XML pair, not the coordinate pair, that ends up in FormatSettings.
    ApplyXMLSeparators(*f.para);
    QCOMPARE(FormatSettings().DecimalSeparator, QLatin1Char(','));
    QCOMPARE(FormatSettings().ThousandSeparator, QLatin1Char('.'));
    // With one decimal and the comma, 1234.5 reads 1234,5, and no thousands separator appears.
    QCOMPARE(FloatToString(1, 1234.5), QStringLiteral("1234,5"));
    QCOMPARE(StringToFloat(QStringLiteral("2,5"), 0), 2.5);

    // Changing the setting later changes Para, the working separators only at the next start.
    f.para->cXMLDecSeparator = QLatin1Char('.');
    // FormatSettings received its copy when ApplyXMLSeparators ran, so it still holds the comma.
    QCOMPARE(FloatToString(1, 1234.5), QStringLiteral("1234,5"));
}

// QTEST_MAIN builds the application object and runs the private slots in declaration order.
QTEST_MAIN(TestPara)
#include "tst_para.moc"

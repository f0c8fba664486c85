/*
 * Checks TdmProjekt writing project files and reading them back, together with the ISYBAU document
 * in the global dmXML that the project opens next to them. Each test gets a fresh
 * TTestEnvironment, which provides a temporary root, the log lines and a message queue that can
 * hold prepared answers. TPara holds the active project path, and TdmProjekt works on its form,
 * coordinate list and UI hooks. A test first points the settings at a file with setActive and then
 * calls ReLoadProjekt through open, or SaveProjekt. The helpers write project and ISYBAU files by
 * hand and read single elements back. They map element names to record members through their own
 * tables, so a mix-up in the reader or writer shows up.
 */
#include <QtTest>

#include "common/test_env.h"
#include "frame/conversions.h"
#include "model/xml_document.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cmath>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Stands for an element that is absent in textIn and in the data columns. It keeps "left out"
// apart from an element that is present with an empty text.
const QString csNone = QStringLiteral("<none>");

// Fixtures are read from the test data folder set at build time and are always copied before use,
// so no test changes them.
QString fixture(const QString& name)
{
    return QStringLiteral(DRENOVA_TEST_DATA "/project/") + name;
}

QByteArray readBytes(const QString& path)
{
    // A file that cannot be opened reads as an empty array.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folders first, so tests can write into subfolders such as A/ or B/ of the
    // project folder. A failed QVERIFY in this void helper returns only from the helper; the
    // caller keeps running.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A small ISYBAU-like file; the module only needs it to be well-formed.
void writeIsybau(const QString& path, const QString& marker)
{
    // The bytes are encoded in Latin-1 to match the declaration. The marker is an empty element
    // that tests look for in dmXML to tell which file was loaded.
    writeBytes(path, QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                    "<Identifikation><Version>2013-02</Version><%1/></Identifikation>\n")
                         .arg(marker)
                         .toLatin1());
}

// A project file written by hand: project name, recorded ISYBAU file and coordinate numbers.
void writeProjekt(const QString& path, const QString& name, const QString& xmlFile,
                  const QStringList& numbers = {})
{
    // Only the XMLFile path is escaped; the names and numbers the tests pass contain no markup
    // characters.
    QString koords;
    for (const QString& n : numbers)
        koords += QStringLiteral("<Koord><Nummer>%1</Nummer></Koord>").arg(n);
    writeBytes(path,
               QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DRENOVA><Projekt><Name>%1</Name>"
                              "<XMLFile>%2</XMLFile></Projekt><Koords>%3</Koords></DRENOVA>\n")
                   .arg(name, xmlFile.toHtmlEscaped(), koords)
                   .toUtf8());
}

// The value of a child of the first element found along a path below the root of a file.
QString textIn(const QString& file, const QStringList& path)
{
    // The walk descends one element per path step. A null node at the end becomes csNone, so an
    // element the writer left out differs from one written empty.
    TXMLDocument doc;
    doc.loadFromFile(file);
    TXMLNode node = doc.root();
    for (const QString& name : path)
        node = node.firstChildElement(name);
    return node.isNull() ? csNone : node.text();
}

QStringList childNames(const TXMLNode& parent)
{
    // Local names of the direct child elements in document order, for checking the order in which
    // the writer puts elements.
    QStringList names;
    for (const TXMLNode& c : parent.childElements())
        names.append(c.localName());
    return names;
}

// The record fields behind the elements of Koord, named as the project file names them; the
// test keeps its own table so that a field read into the wrong member shows.
void setField(TKoord& k, const QString& element, const QString& value)
{
    auto number = [&value]() {
        if (value == QLatin1String("crFloatEmpty"))
            return crFloatEmpty;
        if (value == QLatin1String("crXEmpty"))
            return crXEmpty;
        if (value == QLatin1String("crXError"))
            return crXError;
        return value.toDouble();
    };
    // Member-pointer tables per field type. One setField call can then assign any named element
    // with the right conversion.
    const QHash<QString, QString TKoord::*> texts{{"Nummer", &TKoord::sNummer},
                                                  {"NummerAlt", &TKoord::sNummerImp},
                                                  {"NummerFS", &TKoord::sNummerFS},
                                                  {"PCode", &TKoord::sPCodeImp},
                                                  {"PunktattributAbwasser", &TKoord::sPunktattributAbwasser},
                                                  {"KSTyp", &TKoord::sKSTyp},
                                                  {"SM", &TKoord::sSM},
                                                  {"HM", &TKoord::sHM}};
    const QHash<QString, qint32 TKoord::*> ints{
        {"Lagegenauigkeitsstufe", &TKoord::iLagegenauigkeitsstufe},
        {"Hoehengenauigkeitsstufe", &TKoord::iHoehengenauigkeitsstufe},
        {"DM", &TKoord::iDM},
        {"DDM", &TKoord::iDDM},
        {"HD", &TKoord::iHD}};
    const QHash<QString, double TKoord::*> floats{{"X", &TKoord::dX},
                                                  {"Y", &TKoord::dY},
                                                  {"Z", &TKoord::dZ},
                                                  {"Z2", &TKoord::dZ2},
                                                  {"Tiefe", &TKoord::dTiefe}};
    const QHash<QString, bool TKoord::*> flags{
        {"IstAll", &TKoord::IstAll},         {"IstDeckel", &TKoord::IstDeckel},
        {"IstSohle", &TKoord::IstSohle},     {"IstAP", &TKoord::IstAP},
        {"IstBauwerk", &TKoord::IstBauwerk}, {"IstHaltung", &TKoord::IstHaltung},
        {"IstLeitung", &TKoord::IstLeitung}, {"IstRinne", &TKoord::IstRinne},
        {"IstGerinne", &TKoord::IstGerinne}};
    // Flags are set only by "1". An element name missing from every table fails the test.
    if (texts.contains(element))
        k.*texts.value(element) = value;
    else if (ints.contains(element))
        k.*ints.value(element) = value.toInt();
    else if (floats.contains(element))
        k.*floats.value(element) = number();
    else if (flags.contains(element))
        k.*flags.value(element) = value == QLatin1String("1");
    else
        QTest::qFail(qPrintable(QStringLiteral("unknown element ") + element), __FILE__, __LINE__);
}

// The field as text: decimals with three places, flags as 1 or 0.
QString fieldText(const TKoord& k, const QString& element)
{
    // The texts are built for every field on each call. Decimals use three places, so 54.3214 and
    // 54.321 both read "54.321".
    const QHash<QString, QString> texts{
        {"Nummer", k.sNummer},
        {"NummerAlt", k.sNummerImp},
        {"NummerFS", k.sNummerFS},
        {"PCode", k.sPCodeImp},
        {"PunktattributAbwasser", k.sPunktattributAbwasser},
        {"KSTyp", k.sKSTyp},
        {"SM", k.sSM},
        {"HM", k.sHM},
        {"Lagegenauigkeitsstufe", QString::number(k.iLagegenauigkeitsstufe)},
        {"Hoehengenauigkeitsstufe", QString::number(k.iHoehengenauigkeitsstufe)},
        {"DM", QString::number(k.iDM)},
        {"DDM", QString::number(k.iDDM)},
        {"HD", QString::number(k.iHD)},
        {"X", QString::number(k.dX, 'f', 3)},
        {"Y", QString::number(k.dY, 'f', 3)},
        {"Z", QString::number(k.dZ, 'f', 3)},
        {"Z2", QString::number(k.dZ2, 'f', 3)},
        {"Tiefe", QString::number(k.dTiefe, 'f', 3)},
        {"IstAll", k.IstAll ? "1" : "0"},
        {"IstDeckel", k.IstDeckel ? "1" : "0"},
        {"IstSohle", k.IstSohle ? "1" : "0"},
        {"IstAP", k.IstAP ? "1" : "0"},
        {"IstBauwerk", k.IstBauwerk ? "1" : "0"},
        {"IstHaltung", k.IstHaltung ? "1" : "0"},
        {"IstLeitung", k.IstLeitung ? "1" : "0"},
        {"IstRinne", k.IstRinne ? "1" : "0"},
        {"IstGerinne", k.IstGerinne ? "1" : "0"}};
    // An unknown name returns a marker text, so the comparison fails visibly instead of matching
    // an empty field.
    return texts.value(element, QStringLiteral("<unknown element>"));
}

const QStringList& koordElementOrder()
{
    // The exact element order the writer must produce inside Koord. readRules_data also uses its
    // index to pair each element with its expected value.
    static const QStringList order{"Nummer",
                                   "NummerAlt",
                                   "NummerFS",
                                   "PCode",
                                   "PunktattributAbwasser",
                                   "Lagegenauigkeitsstufe",
                                   "Hoehengenauigkeitsstufe",
                                   "X",
                                   "Y",
                                   "Z",
                                   "Z2",
                                   "Tiefe",
                                   "DM",
                                   "DDM",
                                   "KSTyp",
                                   "SM",
                                   "HM",
                                   "HD",
                                   "IstAll",
                                   "IstDeckel",
                                   "IstSohle",
                                   "IstAP",
                                   "IstBauwerk",
                                   "IstHaltung",
                                   "IstLeitung",
                                   "IstRinne",
                                   "IstGerinne"};
    return order;
}

// Log lines start with a level character; a match needs that first character and the text anywhere
// in the line.
bool logHas(const QStringList& lines, QChar level, const QString& text)
{
    for (const QString& line : lines)
        if (line.startsWith(level) && line.contains(text))
            return true;
    return false;
}

} // namespace

class TestProjekt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void createAndDestroyAreLogged();
    void documentLayout();
    void writeAndReadBack_data();
    void writeAndReadBack();
    void decimalsAsTheConversionsWriteThem();
    void readRules_data();
    void readRules();
    void missingProjektElement();
    void foreignRoot();
    void unreadableProjektFileChangesNothing();
    void unreadableProjektFileIsNeverWritten();
    void settleIsybauFile_data();
    void settleIsybauFile();
    void missingIsybauAfterAnotherProject();
    void unreadableIsybauFileIsReported();
    void newProject_data();
    void newProject();
    void hooksOnOpen();
    void backupsWithinOneSecond();
    void backupsInDifferentSeconds();
    void noBackupFolderWithBackUpOff();
    void saveWithoutActiveProjekt();
    void saveFailureKeepsOldFile_data();
    void saveFailureKeepsOldFile();

private:
    // Sets the active project in the settings as the main window does, then opens it.
    bool open(const QString& file, const QString& newXMLFile = QString());
    void setActive(const QString& file);
    // Every project file of a test lies below this folder, which init creates inside the per-test
    // root.
    QString dir() const { return fEnv->Root() + QStringLiteral("/projekte"); }

    // Created anew in init and released in cleanup, so no state carries over between tests.
    std::unique_ptr<TTestEnvironment> fEnv;
    std::unique_ptr<TPara> fPara;
    std::unique_ptr<TdmXML> fXML;
    std::unique_ptr<TdmProjekt> fProjekt;
    // Recorded before permissions change, so cleanup restores them even when the test fails
    // halfway.
    QString fProtected; // a file or folder a test made read-only; made writable again
};

void TestProjekt::init()
{
    // The environment comes first, since the settings are rooted in its folder.
    fEnv = std::make_unique<TTestEnvironment>();
    fPara = std::make_unique<TPara>(fEnv->Root() + QStringLiteral("/docs"));
    // fXML is created before fProjekt and released after it in cleanup, so the project never
    // outlives the XML module.
    fXML = std::make_unique<TdmXML>();
    fProjekt = std::make_unique<TdmProjekt>();
    QDir().mkpath(dir());
}

void TestProjekt::cleanup()
{
    if (!fProtected.isEmpty()) {
        // Folders also need the execute bit back, or the environment could not enter them to
        // delete their contents when it is released.
        QFileDevice::Permissions permissions = QFile::permissions(fProtected) | QFileDevice::WriteOwner;
        if (QFileInfo(fProtected).isDir())
            permissions |= QFileDevice::ExeOwner;
        QFile::setPermissions(fProtected, permissions);
        fProtected.clear();
    }
    // Released in the reverse order of creation, with the environment last because it owns the
    // folder tree.
    fProjekt.reset();
    fXML.reset();
    fPara.reset();
    fEnv.reset();
}

void TestProjekt::setActive(const QString& file)
{
    const QFileInfo info(file);
    // The full path is split into the three settings fields. completeBaseName keeps inner dots, so
    // "Kanal.v2.xmlprj" gives the name "Kanal.v2".
    fPara->sActProjektPath = info.path();
    fPara->sActProjektFile = info.fileName();
    fPara->sActProjektName = info.completeBaseName();
}

bool TestProjekt::open(const QString& file, const QString& newXMLFile)
{
    setActive(file);
    // ReLoadProjekt gets the path the settings compose from those fields. An empty newXMLFile
    // means no new ISYBAU file is passed.
    return fProjekt->ReLoadProjekt(fPara->GetActProjekt(), newXMLFile);
}

void TestProjekt::createAndDestroyAreLogged()
{
    // The project is released first, so its destroy line is in the log before the lines are read.
    fProjekt.reset();
    const QStringList lines = fEnv->LogLines();
    QVERIFY(logHas(lines, QLatin1Char('4'), QStringLiteral("Create dmProjekt")));
    QVERIFY(logHas(lines, QLatin1Char('4'), QStringLiteral("Destroy dmProjekt")));
    // The test expects the global dmProjekt to be cleared once the object is destroyed.
    QVERIFY(dmProjekt == nullptr);
}

void TestProjekt::documentLayout()
{
    const QString file = dir() + QStringLiteral("/Kanal.xmlprj");
    setActive(file);
    TProjektForm& form = fProjekt->uForm;
    form.edPROJEKT = QStringLiteral("Kanal Süd");
    form.edBEARBEITER = QStringLiteral("M. Müller");
    // Ort is left empty, so the written Projekt element must skip it.
    form.edORT.clear();
    form.edKUNDE = QStringLiteral("Stadt");
    form.edXMLFILE = dir() + QStringLiteral("/Kanal.XML");
    form.memoBem1 = QStringLiteral("Zeile eins\nZeile zwei");
    TKoord full;
    for (const QString& e : koordElementOrder())
        setField(full, e, e.startsWith(QLatin1String("Ist")) ? QStringLiteral("1") : QStringLiteral("7"));
    fProjekt->arrKoord = {full};
    QVERIFY(fProjekt->SaveProjekt());

    // The project file declares ISO-8859-1 and standalone, byte for byte.
    QVERIFY(readBytes(file).startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>"));
    TXMLDocument doc;
    doc.loadFromFile(file);
    const TXMLNode root = doc.root();
    QCOMPARE(root.name(), QStringLiteral("DRENOVA"));
    QCOMPARE(childNames(root), (QStringList{"Projekt", "Software", "Params", "Koords"}));
    const TXMLNode projekt = root.firstChildElement(QStringLiteral("Projekt"));
    // Ort is empty and left out.
    QCOMPARE(childNames(projekt), (QStringList{"Name", "Bearbeiter", "Kunde", "XMLFile", "Bemerkungen"}));
    QCOMPARE(GetChildStr(projekt, QStringLiteral("Name")), QStringLiteral("Kanal Süd"));
    QCOMPARE(GetChildStr(projekt, QStringLiteral("Bemerkungen")), QStringLiteral("Zeile eins\nZeile zwei"));
    const TXMLNode software = root.firstChildElement(QStringLiteral("Software"));
    QCOMPARE(childNames(software), (QStringList{"Software", "Version", "VersionDate"}));
    QCOMPARE(GetChildStr(software, QStringLiteral("Software")), QStringLiteral("DRENOVA"));
    QCOMPARE(GetChildStr(software, QStringLiteral("Version")), QStringLiteral("11.00.71"));
    QCOMPARE(GetChildStr(software, QStringLiteral("VersionDate")), QStringLiteral("14.04.2026"));
    QVERIFY(
        !GetChildStr(root.firstChildElement(QStringLiteral("Params")), QStringLiteral("Computer")).isEmpty());
    const QList<TXMLNode> koords = root.firstChildElement(QStringLiteral("Koords")).childElements();
    QCOMPARE(koords.size(), 1);
    QCOMPARE(koords.at(0).name(), QStringLiteral("Koord"));
    QCOMPARE(childNames(koords.at(0)), koordElementOrder());
    // A successful save marks the project saved; a fresh open marks it unsaved again.
    QVERIFY(fProjekt->bSaved);

    // The form comes back as it was written, line break included.
    form = TProjektForm();
    QVERIFY(open(file));
    QCOMPARE(fProjekt->uForm.edPROJEKT, QStringLiteral("Kanal Süd"));
    QCOMPARE(fProjekt->uForm.edBEARBEITER, QStringLiteral("M. Müller"));
    QCOMPARE(fProjekt->uForm.edKUNDE, QStringLiteral("Stadt"));
    QCOMPARE(fProjekt->uForm.memoBem1, QStringLiteral("Zeile eins\nZeile zwei"));
    QVERIFY(!fProjekt->bSaved);
}

void TestProjekt::writeAndReadBack_data()
{
    QTest::addColumn<QString>("element");
    // Each row sets one element of an otherwise default record and follows it through the writer
    // and the reader.
    QTest::addColumn<QString>("value");   // set on the record before saving
    QTest::addColumn<QString>("written"); // the element's text in the file, <none> when left out
    QTest::addColumn<QString>("read");    // the field after reopening

    // Sentinel values (crFloatEmpty, crXError, crXEmpty) are not written, and a missing decimal
    // reads back as 0.
    QTest::newRow("height not given") << "Z"
                                      << "crFloatEmpty" << csNone << "0.000";
    QTest::newRow("height") << "Z"
                            << "54.3214"
                            << "54.321"
                            << "54.321";
    QTest::newRow("easting, three decimals") << "X"
                                             << "32500123"
                                             << "32500123.000"
                                             << "32500123.000";
    QTest::newRow("negative northing") << "Y"
                                       << "-12.5"
                                       << "-12.500"
                                       << "-12.500";
    QTest::newRow("unreadable easting") << "X"
                                        << "crXError" << csNone << "0.000";
    QTest::newRow("no coordinate depth") << "Tiefe"
                                         << "crXEmpty" << csNone << "0.000";
    QTest::newRow("depth 0 is a value") << "Tiefe"
                                        << "0"
                                        << "0.000"
                                        << "0.000";
    QTest::newRow("second height") << "Z2"
                                   << "1.25"
                                   << "1.250"
                                   << "1.250";
    // Diameters of -99 and below are left out and read back as 0, but -1 is written as is.
    QTest::newRow("diameter -99") << "DM"
                                  << "-99" << csNone << "0";
    QTest::newRow("diameter below -99") << "DM"
                                        << "-100" << csNone << "0";
    QTest::newRow("diameter 800") << "DM"
                                  << "800"
                                  << "800"
                                  << "800";
    QTest::newRow("diameter -1") << "DM"
                                 << "-1"
                                 << "-1"
                                 << "-1";
    QTest::newRow("second diameter") << "DDM"
                                     << "600"
                                     << "600"
                                     << "600";
    QTest::newRow("Haltung diameter") << "HD"
                                      << "200"
                                      << "200"
                                      << "200";
    QTest::newRow("position class not given") << "Lagegenauigkeitsstufe"
                                              << "-1"
                                              << "-1"
                                              << "-1";
    QTest::newRow("height class") << "Hoehengenauigkeitsstufe"
                                  << "3"
                                  << "3"
                                  << "3";
    QTest::newRow("manhole material") << "SM"
                                      << "B"
                                      << "B"
                                      << "B";
    QTest::newRow("Haltung material") << "HM"
                                      << "PVC"
                                      << "PVC"
                                      << "PVC";
    QTest::newRow("KS type") << "KSTyp"
                             << "Z"
                             << "Z"
                             << "Z";
    QTest::newRow("imported number") << "NummerAlt"
                                     << "S17"
                                     << "S17"
                                     << "S17";
    QTest::newRow("following manhole") << "NummerFS"
                                       << "18"
                                       << "18"
                                       << "18";
    // An empty text is left out, just like a sentinel.
    QTest::newRow("empty text left out") << "NummerFS"
                                         << "" << csNone << "";
    // The characters Ä and € must come back unchanged, although the file declares Latin-1, which
    // has no €.
    QTest::newRow("point code outside Latin-1")
        << "PCode" << QStringLiteral("Ä€") << QStringLiteral("Ä€") << QStringLiteral("Ä€");
    QTest::newRow("point attribute") << "PunktattributAbwasser"
                                     << "DMP"
                                     << "DMP"
                                     << "DMP";
    QTest::newRow("flag set") << "IstSohle"
                              << "1"
                              << "1"
                              << "1";
    // Flags are written even when false, unlike empty texts or sentinel numbers.
    QTest::newRow("flag clear is written") << "IstGerinne"
                                           << "0"
                                           << "0"
                                           << "0";
    QTest::newRow("flag for every kind") << "IstAll"
                                         << "1"
                                         << "1"
                                         << "1";
}

void TestProjekt::writeAndReadBack()
{
    QFETCH(QString, element);
    QFETCH(QString, value);
    QFETCH(QString, written);
    QFETCH(QString, read);

    const QString file = dir() + QStringLiteral("/Kanal.xmlprj");
    TKoord k;
    k.sNummer = QStringLiteral("1");
    // Number 1 plus the one field under test; everything else keeps its default.
    setField(k, element, value);
    fProjekt->arrKoord = {k};
    setActive(file);
    QVERIFY(fProjekt->SaveProjekt());
    QCOMPARE(textIn(file, {"Koords", "Koord", element}), written);

    // The list is cleared before reopening, so the single record checked afterwards must come from
    // the file.
    fProjekt->arrKoord.clear();
    QVERIFY(open(file));
    QCOMPARE(fProjekt->arrKoord.size(), 1);
    QCOMPARE(fieldText(fProjekt->arrKoord.at(0), element), read);
}

void TestProjekt::decimalsAsTheConversionsWriteThem()
{
    // The writer formats coordinates on its own for speed; the text must be exactly what
    // FloatToStringPoints gives, rounding and its borders included.
    // clang-format off
    QList<double> values{0.0, -0.0, 0.0625, -2.0625, 1.0005, 2.675, 0.0005, -0.0004, -0.0005, 999.9995,
                         9.9995, 0.9999, -999.9996, 1e-7, -1e-20, 5e-324, 1e14, 123456789012345.67,
                         999999999999999.9, 1e15, -1e15, 1.5e17, 1e18, -2.5e300, 32500123.4565, 5800000.0001};
    // clang-format on
    QRandomGenerator random(20260414);
    for (int i = 0; i < 20000; ++i) {
        switch (i % 4) {
        case 0: // survey values with up to six places
            // Integers up to 2^40 divided by 1e6 give survey-like values up to about 1.1 million,
            // with six decimals.
            values.append((random.bounded(2) ? -1 : 1) * double(random.bounded(Q_INT64_C(1) << 40)) / 1e6);
            break;
        case 1: // halves at the third place, written with more places than needed
            values.append(double(random.bounded(100000000)) / 1000.0 + 0.0005);
            break;
        case 2: // any magnitude
            // A random fraction in [-0.5, 0.5) is scaled by 2^-60 to 2^59, so every decade in that
            // span gets values.
            values.append(std::ldexp(random.generateDouble() - 0.5, int(random.bounded(120)) - 60));
            break;
        default: { // any bit pattern that is a number
            double d = 0;
            // Random bit patterns are drawn until the pattern is a finite double; NaN and
            // infinities are thrown away.
            do {
                const quint64 bits = random.generate64();
                std::memcpy(&d, &bits, sizeof d);
            } while (!std::isfinite(d));
            values.append(d);
        }
        }
    }
    TKoordArray koords;
    for (const double v : std::as_const(values)) {
        TKoord k;
        // Each record is emptied first so only dX varies. The file then holds one Koord per value
        // in list order, and written.at(i) pairs with values.at(i).
        EmptyKoord(k);
        k.dX = v;
        koords.append(k);
    }
    fProjekt->arrKoord = koords;
    const QString file = dir() + QStringLiteral("/Zahlen.xmlprj");
    setActive(file);
    QVERIFY(fProjekt->SaveProjekt());

    TXMLDocument doc;
    doc.loadFromFile(file);
    const QList<TXMLNode> written = doc.root().firstChildElement(QStringLiteral("Koords")).childElements();
    QCOMPARE(written.size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString text = GetChildStr(written.at(i), QStringLiteral("X"));
        const QString expected = FloatToStringPoints(ciXYPrec, values.at(i));
        // Stops at the first mismatch and prints the value with 17 significant digits, which
        // identifies the exact double.
        if (text != expected)
            QFAIL(qPrintable(QStringLiteral("%1 written as %2 instead of %3")
                                 .arg(QString::number(values.at(i), 'g', 17), text, expected)));
    }
}

void TestProjekt::readRules_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("expected");

    // The first coordinate carries every element.
    const QStringList full{"101",         "S101",   "102",    "11",    "DMP",  "1",   "2", "32500123.456",
                           "5800123.789", "54.321", "53.000", "2.350", "1000", "800", "Z", "B",
                           "PVC",         "200",    "1",      "1",     "1",    "1",   "1", "1",
                           "1",           "1",      "1"};
    for (int i = 0; i < koordElementOrder().size(); ++i)
        QTest::addRow("complete: %s", qPrintable(koordElementOrder().at(i)))
            << 0 << koordElementOrder().at(i) << full.at(i);

    // Record 1 lacks these elements: decimals and whole numbers read as 0, texts as empty, flags
    // as false.
    QTest::newRow("missing decimal") << 1 << "X"
                                     << "0.000";
    QTest::newRow("missing whole number") << 1 << "DM"
                                          << "0";
    QTest::newRow("missing text") << 1 << "SM"
                                  << "";
    QTest::newRow("missing flag") << 1 << "IstAll"
                                  << "0";
    // Record 2 holds the odd spellings: only "1" sets a flag, and when an element is duplicated
    // the first one counts.
    QTest::newRow("flag true is not set") << 2 << "IstAll"
                                          << "0";
    QTest::newRow("first of two elements counts") << 2 << "Nummer"
                                                  << "103";
    QTest::newRow("no whole number") << 2 << "DM"
                                     << "0";
    // A decimal comma is not parsed and gives 0, while surrounding blanks, a minus sign and an
    // exponent are accepted.
    QTest::newRow("decimal comma is no number") << 2 << "X"
                                                << "0.000";
    QTest::newRow("blanks around a decimal") << 2 << "Y"
                                             << "7.250";
    QTest::newRow("negative decimal") << 2 << "Z"
                                      << "-0.500";
    QTest::newRow("exponent") << 2 << "Tiefe"
                              << "100.000";
    // The test expects record 3 to give 10.000 for X.
    QTest::newRow("element of another name") << 3 << "X"
                                             << "10.000";
}

void TestProjekt::readRules()
{
    QFETCH(int, index);
    QFETCH(QString, element);
    QFETCH(QString, expected);
    const QString file = dir() + QStringLiteral("/rules.xmlprj");
    // Copied into the per-test folder, so opening and saving never change the fixture itself.
    QVERIFY(QFile::copy(fixture(QStringLiteral("read-rules.xmlprj")), file));
    QVERIFY(open(file));
    QCOMPARE(fProjekt->arrKoord.size(), 4);
    QCOMPARE(fieldText(fProjekt->arrKoord.at(index), element), expected);

    // The project data of the same file (Latin-1 on disk).
    const TProjektForm& form = fProjekt->uForm;
    QCOMPARE(form.edPROJEKT, QStringLiteral("Kläranlage Süd"));
    QCOMPARE(form.edBEARBEITER, QStringLiteral("M. Müller"));
    QCOMPARE(form.edORT, QStringLiteral("Hannover"));
    QCOMPARE(form.edKUNDE, QStringLiteral("Stadt"));
    QCOMPARE(form.memoBem1, QStringLiteral("Zeile eins\nZeile zwei"));
}

void TestProjekt::missingProjektElement()
{
    const QString file = dir() + QStringLiteral("/ohne.xmlprj");
    QVERIFY(QFile::copy(fixture(QStringLiteral("no-projekt.xmlprj")), file));
    TProjektForm& form = fProjekt->uForm;
    // Every form text starts with a value, so the test can see that a file without a Projekt
    // element clears them instead of keeping them.
    form.edPROJEKT = form.edBEARBEITER = form.edORT = form.edKUNDE = form.edXMLFILE = form.memoBem1 =
        QStringLiteral("vorher");
    QVERIFY(open(file));
    for (const QString* text :
         {&form.edPROJEKT, &form.edBEARBEITER, &form.edORT, &form.edKUNDE, &form.memoBem1})
        QCOMPARE(*text, QString());
    QCOMPARE(fProjekt->sXMLFile, QString());
    // Coordinates are still read when the Projekt element is missing.
    QCOMPARE(fProjekt->arrKoord.size(), 2);
    QCOMPARE(fProjekt->arrKoord.at(0).dX, 1.0);
}

void TestProjekt::foreignRoot()
{
    const QString file = dir() + QStringLiteral("/fremd.xmlprj");
    QVERIFY(QFile::copy(fixture(QStringLiteral("foreign-root.xmlprj")), file));
    fProjekt->uForm.edPROJEKT = QStringLiteral("vorher");
    // Two leftover records, to show that the list ends up emptied rather than merely not extended.
    fProjekt->arrKoord = {TKoord(), TKoord()};
    // A root of another name still counts as a successful open.
    QVERIFY(open(file));
    // Nothing is read: the edits keep their texts and the list is empty.
    QCOMPARE(fProjekt->uForm.edPROJEKT, QStringLiteral("vorher"));
    QVERIFY(fProjekt->arrKoord.isEmpty());
    QCOMPARE(fProjekt->uForm.lblPROJEKTFilePath, file);
    // The foreign root is logged at level '3' with the file path.
    QVERIFY(logHas(fEnv->LogLines(), QLatin1Char('3'), file));
}

void TestProjekt::unreadableProjektFileChangesNothing()
{
    // An open project with coordinates, project data and an ISYBAU file.
    const QString good = dir() + QStringLiteral("/A/A.xmlprj");
    const QString goodXML = dir() + QStringLiteral("/A/A.XML");
    writeIsybau(goodXML, QStringLiteral("ProjektA"));
    // Numbers "2" and "1" are written in that order. The check on index 0 below sees "1", which
    // shows the list was sorted on open and kept through the failed open.
    writeProjekt(good, QStringLiteral("Projekt A"), goodXML, {"2", "1"});
    QVERIFY(open(good));
    // Saving first puts bSaved at true, so the test can check that a failed open keeps it.
    QVERIFY(fProjekt->SaveProjekt());
    const TKoordArray koords = fProjekt->arrKoord;
    const QString name = fProjekt->uForm.edPROJEKT;

    const QString broken = dir() + QStringLiteral("/B/B.xmlprj");
    QDir().mkpath(QFileInfo(broken).path());
    QVERIFY(QFile::copy(fixture(QStringLiteral("broken.xmlprj")), broken));
    const QByteArray brokenBytes = readBytes(broken);
    // Clearing the queue first leaves only the message from the failed open to count.
    fEnv->Messages().ClearMessages();

    QVERIFY(!open(broken));

    const auto& messages = fEnv->Messages().Messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).typ, mtFehler);
    QVERIFY2(messages.at(0).sText.contains(QDir::toNativeSeparators(broken)),
             qPrintable(messages.at(0).sText));
    // The error names the file by its native path and gives the line of the parse error.
    QVERIFY2(messages.at(0).sText.contains(QStringLiteral("Zeile 5")), qPrintable(messages.at(0).sText));
    QVERIFY(logHas(fEnv->LogLines(), QLatin1Char('3'), QDir::toNativeSeparators(broken)));
    // The open project is as it was, and the settings point at it again.
    QCOMPARE(fPara->GetActProjekt(), good);
    QCOMPARE(fProjekt->uForm.edPROJEKT, name);
    QCOMPARE(fProjekt->uForm.edXMLFILE, goodXML);
    QCOMPARE(fProjekt->uForm.lblPROJEKTFilePath, good);
    QCOMPARE(fProjekt->sXMLFile, goodXML);
    QCOMPARE(fProjekt->arrKoord.size(), koords.size());
    QCOMPARE(fProjekt->arrKoord.at(0).sNummer, QStringLiteral("1"));
    QVERIFY(fProjekt->bSaved);
    // dmXML still holds project A's document, with its marker element.
    QCOMPARE(dmXML->XMLDoc.fileName(), goodXML);
    QVERIFY(!dmXML->Root().firstChildElement(QStringLiteral("ProjektA")).isNull());
    QCOMPARE(fPara->sLastProjekt, good);

    // A save writes the open project into its own file, never into the unreadable one.
    fProjekt->uForm.edPROJEKT = QStringLiteral("Projekt A, geändert");
    QVERIFY(fProjekt->SaveProjekt());
    QCOMPARE(textIn(good, {"Projekt", "Name"}), QStringLiteral("Projekt A, geändert"));
    QCOMPARE(readBytes(broken), brokenBytes);
    // No backup folder appears beside the unreadable file, so its folder was never written to.
    QVERIFY(!QFileInfo::exists(QFileInfo(broken).path() + QStringLiteral("/backup")));
}

void TestProjekt::unreadableProjektFileIsNeverWritten()
{
    const QString broken = dir() + QStringLiteral("/B.xmlprj");
    QVERIFY(QFile::copy(fixture(QStringLiteral("broken.xmlprj")), broken));
    const QByteArray brokenBytes = readBytes(broken);
    QVERIFY(!open(broken));
    // Whatever points the settings at it again, the file is not replaced.
    setActive(broken);
    fProjekt->uForm.edPROJEKT = QStringLiteral("Neu");
    fEnv->Messages().ClearMessages();
    // The save refuses, returns false and reports one error naming the file, whose bytes stay
    // untouched.
    QVERIFY(!fProjekt->SaveProjekt());
    QCOMPARE(readBytes(broken), brokenBytes);
    QCOMPARE(fEnv->Messages().Messages().size(), 1);
    QCOMPARE(fEnv->Messages().Messages().at(0).typ, mtFehler);
    QVERIFY(fEnv->Messages().Messages().at(0).sText.contains(QDir::toNativeSeparators(broken)));

    // Once the file has been mended and read, it is a project file like any other.
    writeProjekt(broken, QStringLiteral("Repariert"), QString());
    QVERIFY(open(broken));
    QVERIFY(fProjekt->SaveProjekt());
    QCOMPARE(textIn(broken, {"Projekt", "Name"}), QStringLiteral("Repariert"));
}

void TestProjekt::settleIsybauFile_data()
{
    QTest::addColumn<QString>("recorded"); // the XMLFile of the project file ($P = project folder)
    QTest::addColumn<bool>("recordedExists");
    QTest::addColumn<bool>("neighbourExists"); // a file of the same name beside the project file
    QTest::addColumn<bool>("passNew");         // ReLoadProjekt gets a new XML file
    QTest::addColumn<int>("answer");           // to the question, mrNone when none is expected
    QTest::addColumn<QString>("expected");     // recorded, neighbour or new

    // $R is replaced with the test root, so the recorded file lies outside the project folder.
    const QString elsewhere = QStringLiteral("$R/alt/Kanal.XML");
    // A recorded file that exists wins, and nothing is asked.
    QTest::newRow("recorded file exists") << elsewhere << true << true << false << int(mrNone) << "recorded";
    // A new file passed to ReLoadProjekt wins over a neighbour without a question.
    QTest::newRow("new file passed") << elsewhere << false << true << true << int(mrNone) << "new";
    // When the recorded file is missing but a file of the same name lies beside the project file,
    // the user is asked. Yes takes the neighbour; No keeps the recorded path.
    QTest::newRow("neighbour, Yes") << elsewhere << false << true << false << int(mrYes) << "neighbour";
    QTest::newRow("neighbour, No") << elsewhere << false << true << false << int(mrNo) << "recorded";
    // The file name is taken from a path with backslashes too, so "C:\Daten\Kanal.XML" finds
    // Kanal.XML in the project folder.
    QTest::newRow("Windows path, neighbour, Yes")
        << QStringLiteral("C:\\Daten\\Kanal.XML") << false << true << false << int(mrYes) << "neighbour";
    // With nothing found, the recorded path is kept without a question.
    QTest::newRow("nothing exists") << elsewhere << false << false << false << int(mrNone) << "recorded";
}

void TestProjekt::settleIsybauFile()
{
    QFETCH(QString, recorded);
    QFETCH(bool, recordedExists);
    QFETCH(bool, neighbourExists);
    QFETCH(bool, passNew);
    QFETCH(int, answer);
    QFETCH(QString, expected);

    recorded.replace(QStringLiteral("$R"), fEnv->Root());
    const QString projektDir = dir() + QStringLiteral("/P");
    const QString file = projektDir + QStringLiteral("/Kanal.xmlprj");
    const QString neighbour = projektDir + QStringLiteral("/Kanal.XML");
    const QString newFile = fEnv->Root() + QStringLiteral("/neu/Neu.XML");
    writeProjekt(file, QStringLiteral("Kanal"), recorded);
    if (recordedExists)
        writeIsybau(recorded, QStringLiteral("Recorded"));
    if (neighbourExists)
        writeIsybau(neighbour, QStringLiteral("Neighbour"));
    // The new file is always written, but it is passed only in the passNew row.
    writeIsybau(newFile, QStringLiteral("New"));
    // The answer is queued before the open, so the question picks it up instead of waiting for
    // input.
    if (answer != mrNone)
        fEnv->Messages().QueueAnswer(answer);

    QVERIFY(open(file, passNew ? newFile : QString()));

    const QString want = expected == QLatin1String("neighbour") ? neighbour
                         : expected == QLatin1String("new")     ? newFile
                                                                : recorded;
    QCOMPARE(fProjekt->sXMLFile, want);
    QCOMPARE(fProjekt->uForm.edXMLFILE, want);
    const auto& messages = fEnv->Messages().Messages();
    const QString question =
        QStringLiteral("Soll der Pfad XML-Datei durch den aktuellen Projektpfad ersetzt werden?");
    if (answer == mrNone) {
        QVERIFY(messages.isEmpty());
    } else {
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).sText, question);
        QCOMPARE(messages.at(0).typ, mtFrage);
        QCOMPARE(messages.at(0).buttons, mbYesNo);
        // The question is also logged at level '2'.
        QVERIFY(logHas(fEnv->LogLines(), QLatin1Char('2'), question));
    }
    // An existing chosen file is loaded into dmXML. A missing one leaves a fresh document, which
    // must not be the neighbour's.
    if (QFileInfo(want).isFile()) {
        QCOMPARE(dmXML->XMLDoc.fileName(), want);
    } else {
        // A missing file gives a new document.
        QCOMPARE(dmXML->Root().localName(), QStringLiteral("Identifikation"));
        QVERIFY(dmXML->Root().firstChildElement(QStringLiteral("Neighbour")).isNull());
    }
    // The choice is what the next save records.
    QVERIFY(fProjekt->SaveProjekt());
    QCOMPARE(textIn(file, {"Projekt", "XMLFile"}), want);
}

void TestProjekt::missingIsybauAfterAnotherProject()
{
    // Project A and its ISYBAU file are opened first, so dmXML holds A's document before B opens.
    const QString a = dir() + QStringLiteral("/A.xmlprj");
    const QString aXML = dir() + QStringLiteral("/A.XML");
    writeIsybau(aXML, QStringLiteral("ObjektA"));
    writeProjekt(a, QStringLiteral("A"), aXML);
    QVERIFY(open(a));
    QVERIFY(!dmXML->Root().firstChildElement(QStringLiteral("ObjektA")).isNull());

    const QString b = dir() + QStringLiteral("/B.xmlprj");
    const QString bXML = fEnv->Root() + QStringLiteral("/weg/B.XML");
    writeProjekt(b, QStringLiteral("B"), bXML);
    QVERIFY(open(b));
    // B's recorded ISYBAU file does not exist. The test expects a fresh document in place of A's,
    // and it does not count as a failed load.
    QCOMPARE(dmXML->Root().localName(), QStringLiteral("Identifikation"));
    QVERIFY(dmXML->Root().firstChildElement(QStringLiteral("ObjektA")).isNull());
    QVERIFY(!dmXML->LoadFailed());
    QCOMPARE(fProjekt->uForm.edXMLFILE, bXML);
    QCOMPARE(fProjekt->uForm.edPROJEKT, QStringLiteral("B"));
}

void TestProjekt::unreadableIsybauFileIsReported()
{
    const QString file = dir() + QStringLiteral("/Kanal.xmlprj");
    const QString xml = dir() + QStringLiteral("/Kanal.XML");
    writeBytes(xml,
               "<?xml version=\"1.0\"?>\n<Identifikation>\n <Version>2013-02</Versio>\n</Identifikation>\n");
    writeProjekt(file, QStringLiteral("Kanal"), xml, {"1"});
    // The project opens; only its objects are missing.
    QVERIFY(open(file));
    // The project still opens with its coordinate; only the ISYBAU load is marked as failed.
    QCOMPARE(fProjekt->arrKoord.size(), 1);
    QVERIFY(dmXML->LoadFailed());
    const auto& messages = fEnv->Messages().Messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).typ, mtFehler);
    const QString text = messages.at(0).sText;
    // The single error message starts with the native path of the ISYBAU file, gives the line and
    // the parser's reason, and is logged at level '3'.
    QVERIFY2(text.startsWith(QStringLiteral("Die XML-Datei \"%1\" konnte nicht gelesen werden")
                                 .arg(QDir::toNativeSeparators(xml))),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Zeile 3: ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Versio")), qPrintable(text));
    QVERIFY(logHas(fEnv->LogLines(), QLatin1Char('3'), text));
}

void TestProjekt::newProject_data()
{
    QTest::addColumn<bool>("isybauExists");
    // In the chosen row the ISYBAU file is passed to ReLoadProjekt under a name other than the
    // project's.
    QTest::addColumn<bool>("chosen"); // the ISYBAU file was chosen, with another name
    QTest::newRow("no ISYBAU file yet") << false << false;
    QTest::newRow("ISYBAU file of that name exists") << true << false;
    QTest::newRow("ISYBAU file chosen for the unsaved project") << true << true;
}

void TestProjekt::newProject()
{
    QFETCH(bool, isybauExists);
    QFETCH(bool, chosen);
    const QString file = dir() + QStringLiteral("/Kanal.xmlprj");
    // Without a chosen file, the expected ISYBAU path is the project file's base name with ".XML"
    // beside it: Kanal.xmlprj gives Kanal.XML.
    const QString xml = dir() + (chosen ? QStringLiteral("/Lieferung.xml") : QStringLiteral("/Kanal.XML"));
    if (isybauExists)
        writeIsybau(xml, QStringLiteral("Vorhanden"));

    // Left over from a project open before.
    fProjekt->arrKoord = {TKoord()};
    fProjekt->slSchacht = QStringList{"S1"};
    fProjekt->slTemp = QStringList{"x"};
    fProjekt->bSaved = true;
    fProjekt->uForm.edPROJEKT = QStringLiteral("Kanal Nord");
    QList<TNewProjektHeader> headers;
    int browse = 0;
    fProjekt->uHooks.FillNewHeader = [&headers](const TNewProjektHeader& h) { headers.append(h); };
    fProjekt->uHooks.SetTreeBrowse = [&browse] { ++browse; };

    // Kanal.xmlprj does not exist, so the open creates a new project.
    QVERIFY(open(file, chosen ? xml : QString()));

    QCOMPARE(fProjekt->sXMLFile, xml);
    QCOMPARE(fProjekt->uForm.edXMLFILE, xml);
    QCOMPARE(fProjekt->uForm.lblPROJEKTFilePath, file);
    QCOMPARE(fProjekt->uForm.sCaption, QStringLiteral("VORNA Drenova [%1]").arg(file));
    QCOMPARE(fProjekt->uForm.edPROJEKT, QStringLiteral("Kanal Nord"));
    QCOMPARE(fPara->sLastProjekt, file);
    QVERIFY(!fProjekt->bSaved);
    QVERIFY(fProjekt->arrKoord.isEmpty());
    QVERIFY(fProjekt->slSchacht.isEmpty());
    QVERIFY(fProjekt->slTemp.isEmpty());
    QVERIFY(logHas(fEnv->LogLines(), QLatin1Char('4'), QStringLiteral("CreateProjekt")));
    // An existing ISYBAU file is loaded as it is. Otherwise dmXML gets a fresh document, and no
    // file is written for it yet.
    if (isybauExists) {
        QCOMPARE(dmXML->XMLDoc.fileName(), xml);
    } else {
        QCOMPARE(dmXML->Root().localName(), QStringLiteral("Identifikation"));
        QVERIFY(!QFileInfo::exists(xml));
    }
    // A document the project takes over keeps its header; only a new one gets the new header.
    QCOMPARE(headers.size(), isybauExists ? 0 : 1);
    if (isybauExists)
        return;
    QCOMPARE(headers.at(0).sKommentar, QStringLiteral("ISYBAU-Austauschformate Abwasser (XML)"));
    // The new header takes the project name from the form, status "1" and today's date in ISO
    // form, and the browse hook runs once.
    QCOMPARE(headers.at(0).sLiegenschaftsbezeichnung, QStringLiteral("Kanal Nord"));
    QCOMPARE(headers.at(0).sDatenstatus, QStringLiteral("1"));
    QCOMPARE(headers.at(0).sErstellungsdatum, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(browse, 1);
    // Nothing is on disk until the first save.
    QVERIFY(!QFileInfo::exists(file));
    // The first save writes the file with the settled ISYBAU path and the name kept from the form.
    QVERIFY(fProjekt->SaveProjekt());
    QCOMPARE(textIn(file, {"Projekt", "XMLFile"}), xml);
    QCOMPARE(textIn(file, {"Projekt", "Name"}), QStringLiteral("Kanal Nord"));
}

void TestProjekt::hooksOnOpen()
{
    const QString file = dir() + QStringLiteral("/Kanal.xmlprj");
    // Numbers "9", "10" and "P2" are written unsorted, so the grid hook can show whether sorting
    // happened before it ran.
    writeProjekt(file, QStringLiteral("Kanal"), QString(), {"9", "10", "P2"});
    QStringList calls;
    QStringList gridOrder;
    TProjektHooks& h = fProjekt->uHooks;
    h.ReadForm = [&calls] { calls << "ReadForm"; };
    h.ShowForm = [&calls] { calls << "ShowForm"; };
    h.ShowProjektTabs = [&calls] { calls << "ShowProjektTabs"; };
    h.FocusProjektName = [&calls] { calls << "FocusProjektName"; };
    // The grid hook records the list as it stands at that moment of the open.
    h.LoadKoordToGrid = [&calls, &gridOrder, this] {
        calls << "LoadKoordToGrid";
        for (const TKoord& k : fProjekt->arrKoord)
            gridOrder << k.sNummer;
    };
    h.PaintPlan = [&calls] { calls << "PaintPlan"; };
    h.InitTree = [&calls] { calls << "InitTree"; };
    h.LoadHeader = [&calls] { calls << "LoadHeader"; };
    h.SetTreeBrowse = [&calls] { calls << "SetTreeBrowse"; };
    h.SelectAdminNode = [&calls] { calls << "SelectAdminNode"; };
    h.FillNewHeader = [&calls](const TNewProjektHeader&) { calls << "FillNewHeader"; };
    h.RelLoadRefItms = [&calls] { calls << "RelLoadRefItms"; };
    h.LoadATAList = [&calls] { calls << "LoadATAList"; };

    QVERIFY(open(file));
    // Opening an existing file runs ShowForm twice, with the grid and the plan in between, and
    // RelLoadRefItms twice, around LoadATAList.
    QCOMPARE(calls, (QStringList{"ReadForm", "ShowForm", "LoadKoordToGrid", "PaintPlan", "ShowForm",
                                 "ShowProjektTabs", "InitTree", "LoadHeader", "RelLoadRefItms", "LoadATAList",
                                 "RelLoadRefItms", "SelectAdminNode", "FocusProjektName"}));
    // The grid is filled from the sorted list.
    QCOMPARE(gridOrder, (QStringList{"10", "9", "P2"}));

    calls.clear();
    // A file that does not exist skips the grid and the plan and fills a new header and the tree
    // browse instead.
    QVERIFY(open(dir() + QStringLiteral("/Neu.xmlprj")));
    QCOMPARE(calls, (QStringList{"ReadForm", "ShowForm", "ShowProjektTabs", "InitTree", "LoadHeader", "FillNewHeader",
                                 "SetTreeBrowse", "RelLoadRefItms", "LoadATAList", "RelLoadRefItms",
                                 "SelectAdminNode", "FocusProjektName"}));

    calls.clear();
    QVERIFY(fProjekt->SaveProjekt());
    // Saving runs only ReadForm, which takes the form's current edits before writing.
    QCOMPARE(calls, QStringList{"ReadForm"});
}

void TestProjekt::backupsWithinOneSecond()
{
    const QString file = dir() + QStringLiteral("/Kanal.xmlprj");
    const QString backupDir = dir() + QStringLiteral("/backup");
    setActive(file);
    // A fixed clock makes every save fall into the same second.
    fProjekt->fClock = [] { return QDateTime(QDate(2026, 4, 14), QTime(15, 30, 12)); };
    // Save A finds no file and makes no backup. Save B copies A into the backup named after the
    // clock's second. Save C copies B under the same name and replaces it.
    for (const char* state : {"A", "B", "C"}) {
        fProjekt->uForm.edPROJEKT = QString::fromLatin1(state);
        QVERIFY(fProjekt->SaveProjekt());
        // The first save has nothing to keep.
        if (qstrcmp(state, "A") == 0)
            QVERIFY(!QFileInfo::exists(backupDir));
    }
    const QStringList backups = QDir(backupDir).entryList(QDir::Files);
    QCOMPARE(backups, QStringList{"Kanal.backup-2026-04-14_153012.xmlprj"});
    // The backup of the second keeps the state before the last save.
    QCOMPARE(textIn(backupDir + QLatin1Char('/') + backups.at(0), {"Projekt", "Name"}), QStringLiteral("B"));
    QCOMPARE(textIn(file, {"Projekt", "Name"}), QStringLiteral("C"));
    // The log line joins the message and the backup path with no separator between them.
    QVERIFY(logHas(fEnv->LogLines(), QLatin1Char('2'),
                   QStringLiteral("Erzeuge Projekt-BackUp-Datei") + backupDir +
                       QStringLiteral("/Kanal.backup-2026-04-14_153012.xmlprj")));
}

void TestProjekt::backupsInDifferentSeconds()
{
    const QString file = dir() + QStringLiteral("/Kanal.v2.xmlprj");
    setActive(file);
    QDateTime now(QDate(2026, 4, 14), QTime(9, 5, 1));
    // The clock moves on one second after each save, so the backups of the second and third saves
    // get names one second apart and hold A and B.
    fProjekt->fClock = [&now] { return now; };
    for (const char* state : {"A", "B", "C"}) {
        fProjekt->uForm.edPROJEKT = QString::fromLatin1(state);
        QVERIFY(fProjekt->SaveProjekt());
        now = now.addSecs(1);
    }
    const QString backupDir = dir() + QStringLiteral("/backup/");
    // The backup name keeps the base name's inner dot ("Kanal.v2") and inserts ".backup-" and the
    // time before the suffix.
    QCOMPARE(QDir(backupDir).entryList(QDir::Files),
             (QStringList{"Kanal.v2.backup-2026-04-14_090502.xmlprj",
                          "Kanal.v2.backup-2026-04-14_090503.xmlprj"}));
    QCOMPARE(
        textIn(backupDir + QStringLiteral("Kanal.v2.backup-2026-04-14_090502.xmlprj"), {"Projekt", "Name"}),
        QStringLiteral("A"));
    QCOMPARE(
        textIn(backupDir + QStringLiteral("Kanal.v2.backup-2026-04-14_090503.xmlprj"), {"Projekt", "Name"}),
        QStringLiteral("B"));
}

void TestProjekt::noBackupFolderWithBackUpOff()
{
    const QString file = dir() + QStringLiteral("/Kanal.xmlprj");
    setActive(file);
    // With backups off, each save overwrites the file in place, and no backup folder is ever
    // created.
    fPara->bBackUp = false;
    for (const char* state : {"A", "B"}) {
        fProjekt->uForm.edPROJEKT = QString::fromLatin1(state);
        QVERIFY(fProjekt->SaveProjekt());
    }
    QCOMPARE(textIn(file, {"Projekt", "Name"}), QStringLiteral("B"));
    QVERIFY(!QFileInfo::exists(dir() + QStringLiteral("/backup")));
    QCOMPARE(QDir(dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Kanal.xmlprj"});
}

void TestProjekt::saveWithoutActiveProjekt()
{
    fPara->sActProjektPath = dir();
    // A file name of only blanks counts as empty. The save fails, logs at level '3', leaves bSaved
    // as it was and writes nothing.
    fPara->sActProjektFile = QStringLiteral("  ");
    fProjekt->bSaved = true;
    QVERIFY(!fProjekt->SaveProjekt());
    QVERIFY(fProjekt->bSaved);
    QVERIFY(logHas(fEnv->LogLines(), QLatin1Char('3'), QStringLiteral("Projekt-Datei ist leer")));
    QVERIFY(QDir(dir()).isEmpty());
}

void TestProjekt::saveFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("write-protected project file") << "file";
    QTest::newRow("read-only folder") << "folder";
    QTest::newRow("disk full while writing") << "full";
}

void TestProjekt::saveFailureKeepsOldFile()
{
    QFETCH(QString, cause);
    const QString folder = dir() + QStringLiteral("/P");
    const QString file = folder + QStringLiteral("/Kanal.xmlprj");
    QDir().mkpath(folder);
    setActive(file);
    // Backups stay on for the permission rows and are off for the disk-full row.
    fPara->bBackUp = cause != QLatin1String("full");
    fProjekt->uForm.edPROJEKT = QStringLiteral("Alt");
    // A first good save provides the old bytes that a failed save must leave in place.
    QVERIFY(fProjekt->SaveProjekt());
    const QByteArray old = readBytes(file);

    fProjekt->uForm.edPROJEKT = QStringLiteral("Neu");
    // Large enough to pass the file-size limit of the last row, which the log stays below.
    for (int i = 0; i < 3000; ++i) {
        TKoord k;
        k.sNummer = QString::number(i);
        fProjekt->arrKoord.append(k);
    }
    // Marked unsaved, so the test can check that a failed save does not mark it saved.
    fProjekt->SetSaved(false);
    fEnv->Messages().ClearMessages();

    bool saved = true;
    if (cause == QLatin1String("file")) {
        fProtected = file;
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        saved = fProjekt->SaveProjekt();
    } else if (cause == QLatin1String("folder")) {
        fProtected = folder;
        // Read and execute only: the file stays readable, but nothing can be created in the
        // folder.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Root ignores these permission bits, so the row is skipped when the folder is still
        // writable.
        if (QFileInfo(folder).isWritable() || ::access(qPrintable(folder), W_OK) == 0)
            QSKIP(
                "This user may write into read-only folders (root); the write-protected file row covers it.");
        saved = fProjekt->SaveProjekt();
    } else {
        // The file system refuses the write part-way, as a full disk does.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // A 512 KiB soft limit under the old hard limit is enough for the log but not for 3000
        // records.
        const rlimit small{rlim_t(512 * 1024), limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
        saved = fProjekt->SaveProjekt();
        // The limit and the signal handler are restored right after the save, so later writes in
        // the process are not cut off.
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previous);
    }

    // Every cause must give false, keep bSaved false and leave the old file byte for byte.
    QVERIFY(!saved);
    QVERIFY(!fProjekt->bSaved);
    QCOMPARE(readBytes(file), old);
    const auto& messages = fEnv->Messages().Messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).typ, mtFehler);
    const QString text = messages.at(0).sText;
    QVERIFY2(text.contains(QDir::toNativeSeparators(file)), qPrintable(text));
    // The reason follows the file name.
    QVERIFY2(text.section(QDir::toNativeSeparators(file), 1).size() > 10, qPrintable(text));
    QVERIFY(logHas(fEnv->LogLines(), QLatin1Char('3'), text));
    // No temporary file is left behind.
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        QVERIFY2(name == QLatin1String("Kanal.xmlprj"), qPrintable(name));
}

QTEST_MAIN(TestProjekt)
#include "tst_projekt.moc"

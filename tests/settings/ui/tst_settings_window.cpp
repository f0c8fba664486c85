/*
 * Drives the settings window TfrmPara through TWindowFixture: it clicks and types into named
 * controls, then checks TPara, the ini file, the signals, the log lines and the collected
 * messages. Each slot builds its own fixture, so environment and settings start fresh every time.
 * Several tests read the globals Para and Env after a save and expect them to reflect the
 * fixture's objects. Data-driven slots pair with a _data function whose rows reach the test
 * through QFETCH.
 */
#include <QtTest>

#include "common/test_env.h"
#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/log.h"
#include "model/field_catalogue.h"
#include "settings/para.h"
#include "settings/ui/settings_fixture.h"
#include "settings/ui/settings_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// A file that cannot be opened yields an empty array, so it compares equal to an empty file.
QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tail must follow a ';' directly, so "x;Create frmPara" matches "Create frmPara" whatever
// comes before the separator.
bool logHas(const QStringList& lines, const QString& tail)
{
    for (const QString& line : lines)
        if (line.endsWith(QLatin1Char(';') + tail))
            return true;
    return false;
}

} // namespace

class TestSettingsWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createdWithIsybauPageAndFilledOnShow();
    void speichernWritesParaAndIniAndCloses();
    void newProjectDirectorySurvivesRestart();
    void emptyKoordPathFollowsProjektPath_data();
    void emptyKoordPathFollowsProjektPath();
    void radiusBox_data();
    void radiusBox();
    void abbrechenChangesNothing();
    void equalSeparatorsAreNotSaved();
    void standardButtons();
    void vorgabeLaden();
    void colourDialog();
    void styles();
    void unknownStyleIsIgnored();
    void fieldSelection();
    void jetztPruefenClosesAndAsksForTheCheck();
    void anlegenWritesLaunchers();
    void destroyReleasesFieldsAndSavesPosition();
};

void TestSettingsWindow::createdWithIsybauPageAndFilledOnShow()
{
    TWindowFixture f;
    // Set before Create so the values reach the controls on Show; 2.5 must then appear with two
    // decimals as "2.50".
    f.para->dSchachtFangRadius = 2.5;
    f.para->cXMLDecSeparator = QLatin1Char(',');
    f.para->sAPCodes = QStringLiteral("AP;APX");
    // Cleared so that cbAutoUpdate is expected unchecked below.
    Env->fAutoUpdate = false;
    TfrmPara& w = f.Create();
    QCOMPARE(w.objectName(), QStringLiteral("frmPara"));
    QCOMPARE(w.windowTitle(), QStringLiteral("VORNA ISYBAU Einstellungen"));
    QCOMPARE(Env->fMeldungsStil, msDrenova);
    QVERIFY(logHas(f.env.LogLines(), QStringLiteral("Create frmPara")));

    auto* pages = f.Find<QTabWidget>("pcPara");
    QStringList titles;
    for (int i = 0; i < pages->count(); ++i)
        titles.append(pages->tabText(i));
    QCOMPARE(titles,
             QStringList({QStringLiteral("&ISYBAU"), QStringLiteral("&Verzeichnisse"),
                          QStringLiteral("Grafik"), QStringLiteral("Felder"), QStringLiteral("&Diverses")}));
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(f.Find<QPushButton>("btnSpeichern")->toolTip(),
             QStringLiteral("Sollen die Änderungen gespeichert werden?"));
    QCOMPARE(f.Find<QPushButton>("btnAbbrechen")->toolTip(), QStringLiteral("Änderungen verwerfen"));
    QCOMPARE(f.Find<QCheckBox>("cbBackUp")->text(),
             QStringLiteral("BackUp der Projekt- und XML-Daten anlegen"));

    // Control values are checked only after Show, because the window fills its controls when
    // shown, not when created.
    f.Show();
    QCOMPARE(f.Find<QLineEdit>("edSchachtFangRadius")->text(), QStringLiteral("2.50"));
    QCOMPARE(f.Find<QLineEdit>("edBauwerkFangRadius")->text(), QStringLiteral("1.00"));
    QCOMPARE(f.Find<QComboBox>("cbXMLSep")->currentText(), QStringLiteral(","));
    // Without a stored value the thousands separator shows as a single blank.
    QCOMPARE(f.Find<QComboBox>("cbXMLThSep")->currentText(), QStringLiteral(" "));
    QCOMPARE(f.Find<QLineEdit>("edAPCodes")->text(), QStringLiteral("AP;APX"));
    QCOMPARE(f.Find<QLineEdit>("edXMLNamespaceURI")->text(),
             QStringLiteral("http://www.ofd-hannover.la/Identifikation"));
    QCOMPARE(f.Find<QLineEdit>("edProjektPath")->text(), f.DocumentsDir() + QStringLiteral("/VDrenova"));
    QCOMPARE(f.FieldColor("clrCrvHaltung"), QColor(214, 26, 30));
    QVERIFY(f.Find<QCheckBox>("cbGrafikNummer")->isChecked());
    QVERIFY(!f.Find<QCheckBox>("cbGrafikMaterial")->isChecked());
    QVERIFY(!f.Find<QCheckBox>("cbAutoUpdate")->isChecked());
    QVERIFY(f.Find<QCheckBox>("cbOpenLastProjekt")->isChecked());
    // The unknown objects' colours have no field.
    QVERIFY(!w.findChild<TColorField*>(QStringLiteral("clrCrvUnknown")));
}

void TestSettingsWindow::speichernWritesParaAndIniAndCloses()
{
    TWindowFixture f;
    TfrmPara& w = f.Show();
    // The spies are attached before any click so that every emission during the edit is counted.
    QSignalSpy saved(&w, &TfrmPara::ParamsSaved);
    QSignalSpy cancelled(&w, &TfrmPara::Cancelled);
    // The plan view repaints on ParamsSaved: by then the new colour is in Para and the ini
    // file, and the window is still open.
    bool seenWhileOpen = false;
    connect(&w, &TfrmPara::ParamsSaved, &w, [&] {
        seenWhileOpen = w.isVisible() && Para->cCrvHaltung == 255 &&
                        f.Ini().ReadInteger(QStringLiteral("Graph"), QStringLiteral("CrvHaltung"), 0) == 255;
    });

    // Each click toggles: cbCopyLast starts ticked and so ends as false and "0" in the ini file,
    // while cbKantenGeoDatenAuto starts unticked and ends true.
    QTest::mouseClick(f.Find<QCheckBox>("cbCopyLast"), Qt::LeftButton);
    QTest::mouseClick(f.Find<QCheckBox>("cbKantenGeoDatenAuto"), Qt::LeftButton);
    f.SetText("edSchachtFangRadius", QStringLiteral("0.5"));
    f.SetText("edHaltungCodes", QStringLiteral("H;HA"));
    f.Choose("cbXMLSep", QStringLiteral(","));
    f.Choose("cbXMLThSep", QStringLiteral("."));
    f.SetText("edXMLPrefix", QStringLiteral("isy"));
    f.Choose("cbKoordSep", QStringLiteral(","));
    // Set before the click so the picker answers red; it is stored as 255 because red sits in the
    // lowest byte.
    f.cPicked = QColor(255, 0, 0);
    f.Click("clrCrvHaltung");
    QTest::mouseClick(f.Find<QCheckBox>("cbGrafikMaterial"), Qt::LeftButton);
    QTest::mouseClick(f.Find<QCheckBox>("cbSnglWindows"), Qt::LeftButton);
    // cbAutoUpdate starts ticked here, so the click clears it and saving writes "0" under
    // Program/AutoUpdate.
    QTest::mouseClick(f.Find<QCheckBox>("cbAutoUpdate"), Qt::LeftButton);
    f.Click("btnSpeichern");

    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(cancelled.count(), 0);
    QVERIFY(seenWhileOpen);

    const TPara& p = *f.para;
    QVERIFY(!p.bCopyLast);
    QVERIFY(p.bKantenGeoDatenAuto);
    QCOMPARE(p.dSchachtFangRadius, 0.5);
    QCOMPARE(p.sHaltungCodes, QStringLiteral("H;HA"));
    QCOMPARE(p.cXMLDecSeparator, QLatin1Char(','));
    QCOMPARE(p.cXMLThSeparator, QLatin1Char('.'));
    QCOMPARE(p.sXMLPrefix, QStringLiteral("isy"));
    QCOMPARE(p.sKoordDecSeparator, QLatin1Char(','));
    // Only the coordinate decimal separator was chosen, so the thousands separator keeps its
    // blank.
    QCOMPARE(p.sKoordThSeparator, QLatin1Char(' '));
    QCOMPARE(p.cCrvHaltung, quint32(255));
    // Only the clicked field changes; the neighbouring number colour keeps its constant.
    QCOMPARE(p.cCrvHaltungNum, ccCrvHaltung);
    QVERIFY(p.bGrafikMaterial);
    QVERIFY(p.bSnglWindows);
    QVERIFY(!Env->fAutoUpdate);
    // The working separators change at the next start only.
    QCOMPARE(FormatSettings().DecimalSeparator, QLatin1Char('.'));

    TVelaIniFile& ini = f.Ini();
    QCOMPARE(ini.ReadString(QStringLiteral("Params"), QStringLiteral("CopyLast"), QString()),
             QStringLiteral("0"));
    // The radius is written with three decimals, so 0.5 becomes "0.500".
    QCOMPARE(ini.ReadString(QStringLiteral("Params"), QStringLiteral("SchachtSohleFangRadius"), QString()),
             QStringLiteral("0.500"));
    QCOMPARE(ini.ReadString(QStringLiteral("Extensions"), QStringLiteral("XMLSep"), QString()),
             QStringLiteral(","));
    QCOMPARE(ini.ReadString(QStringLiteral("Extensions"), QStringLiteral("XMLThSep"), QString()),
             QStringLiteral("."));
    QCOMPARE(ini.ReadString(QStringLiteral("Extensions"), QStringLiteral("KoordThSep"), QString()),
             QStringLiteral(" "));
    QCOMPARE(ini.ReadString(QStringLiteral("Graph"), QStringLiteral("GrafikMaterial"), QString()),
             QStringLiteral("1"));
    QCOMPARE(ini.ReadString(QStringLiteral("Main"), QStringLiteral("SnglWindows"), QString()),
             QStringLiteral("1"));
    QCOMPARE(ini.ReadString(QStringLiteral("Program"), QStringLiteral("AutoUpdate"), QString()),
             QStringLiteral("0"));
    // Only checks that a ColorStyle entry is present after saving; the style itself was never
    // touched.
    QVERIFY(ini.ValueExists(QStringLiteral("Main"), QStringLiteral("ColorStyle")));
}

void TestSettingsWindow::newProjectDirectorySurvivesRestart()
{
    TWindowFixture f;
    const QString dir = f.env.Root() + QStringLiteral("/Meine Projekte");
    f.Show();
    f.SetText("edProjektPath", dir);
    f.Click("btnSpeichern");
    QCOMPARE(Para->sProjektPath, dir);

    // Destroying the window and then reloading a new TPara from the ini file simulates a restart.
    f.frm.reset();
    f.para = std::make_unique<TPara>(f.DocumentsDir());
    f.para->LoadParams();
    QCOMPARE(f.para->sProjektPath, dir);
    // The directory exists on disk after the save, not just as a string in the ini file.
    QVERIFY(QFileInfo(dir).isDir());
    f.Show();
    QCOMPARE(f.Find<QLineEdit>("edProjektPath")->text(), dir);
}

void TestSettingsWindow::emptyKoordPathFollowsProjektPath_data()
{
    QTest::addColumn<QString>("koord");
    QTest::addColumn<QString>("expected");
    // Empty and blank entries both resolve to the project directory entered in the same edit.
    QTest::newRow("empty") << QString() << "/Meine Projekte";
    QTest::newRow("blank") << "   " << "/Meine Projekte";
    QTest::newRow("own") << "/Koord" << "/Koord";
}

// A coordinate directory left empty is the project directory as it is saved, also when the
// project directory was just changed.
void TestSettingsWindow::emptyKoordPathFollowsProjektPath()
{
    QFETCH(QString, koord);
    QFETCH(QString, expected);
    TWindowFixture f;
    f.Show();
    f.SetText("edProjektPath", f.env.Root() + QStringLiteral("/Meine Projekte"));
    // Blank rows are typed as they are, so "   " reaches the control; other rows get the root
    // prefix, e.g. "/Koord" becomes root + "/Koord".
    f.SetText("edKoordPath", koord.trimmed().isEmpty() ? koord : f.env.Root() + koord);
    f.Click("btnSpeichern");
    QCOMPARE(Para->sKoordPath, f.env.Root() + expected);
}

void TestSettingsWindow::radiusBox_data()
{
    QTest::addColumn<QString>("workingSeparator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("point") << "."
                           << "2.75" << 2.75;
    QTest::newRow("blanks around") << "."
                                   << "  3 " << 3.0;
    QTest::newRow("working comma") << ","
                                   << "0,4" << 0.4;
    // A point is accepted even while the working separator is a comma, so "0.4" still gives 0.4.
    QTest::newRow("point while comma works") << ","
                                             << "0.4" << 0.4;
    // Every invalid row, including "2 m" with a unit, expects 1.0 for both fields, although the
    // Bauwerk field started at 7.0.
    QTest::newRow("not a number") << "."
                                  << "abc" << 1.0;
    QTest::newRow("empty") << "."
                           << "" << 1.0;
    QTest::newRow("number with unit") << "."
                                      << "2 m" << 1.0;
}

void TestSettingsWindow::radiusBox()
{
    QFETCH(QString, workingSeparator);
    QFETCH(QString, text);
    QFETCH(double, expected);

    TWindowFixture f;
    // The working separator is changed after the fixture has set up its environment and before the
    // window parses any text.
    FormatSettings().DecimalSeparator = workingSeparator.at(0);
    // 7.0 differs from the expected fallback 1.0, so keeping the old value instead of falling back
    // would fail the check.
    f.para->dBauwerkFangRadius = 7.0;
    f.Show();
    f.SetText("edSchachtFangRadius", text);
    f.SetText("edBauwerkFangRadius", text);
    f.Click("btnSpeichern");
    QCOMPARE(f.para->dSchachtFangRadius, expected);
    QCOMPARE(f.para->dBauwerkFangRadius, expected);
}

void TestSettingsWindow::abbrechenChangesNothing()
{
    TWindowFixture f;
    // Saving first gives a complete baseline file, so the byte comparison below is meaningful.
    f.para->SaveParams();
    const QByteArray before = readFile(Env->fIniFileName);
    TfrmPara& w = f.Show();
    QSignalSpy saved(&w, &TfrmPara::ParamsSaved);
    QSignalSpy cancelled(&w, &TfrmPara::Cancelled);

    QTest::mouseClick(f.Find<QCheckBox>("cbCopyLast"), Qt::LeftButton);
    f.SetText("edProjektPath", QStringLiteral("/nirgendwo"));
    f.Choose("cbXMLSep", QStringLiteral(","));
    f.cPicked = QColor(1, 2, 3);
    f.Click("clrGraphBK");
    // The reset to default colours is one of the abandoned edits, like the picked colour before
    // it.
    f.Click("btnColorsDefault");
    QTest::mouseClick(f.Find<QCheckBox>("cbAutoUpdate"), Qt::LeftButton);
    f.Click("btnAbbrechen");

    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(saved.count(), 0);
    // The toggle of cbAutoUpdate is discarded, so Env keeps its starting value true.
    QVERIFY(Env->fAutoUpdate);
    QCOMPARE(readFile(Env->fIniFileName), before);
    // Para itself is unchanged: saving it gives the same file.
    f.para->SaveParams();
    QCOMPARE(readFile(Env->fIniFileName), before);

    // Shown again, the controls come from Para, not from the abandoned edit.
    f.Show();
    QVERIFY(f.Find<QCheckBox>("cbCopyLast")->isChecked());
    QCOMPARE(f.Find<QComboBox>("cbXMLSep")->currentText(), QStringLiteral("."));
    QCOMPARE(f.FieldColor("clrGraphBK"), QColor(Qt::white));
}

void TestSettingsWindow::equalSeparatorsAreNotSaved()
{
    TWindowFixture f;
    f.para->SaveParams();
    const QByteArray before = readFile(Env->fIniFileName);
    TfrmPara& w = f.Show();
    // Starting on page index 4 (Diverses) makes the switch to index 1 (Verzeichnisse) on rejection
    // visible.
    f.Find<QTabWidget>("pcPara")->setCurrentIndex(4);
    f.Choose("cbKoordSep", QStringLiteral(","));
    f.Choose("cbKoordThSep", QStringLiteral(","));
    f.Click("btnSpeichern");

    // Equal decimal and thousands separators block the save: the window stays open with one
    // warning, and Para and the file are unchanged.
    QVERIFY(w.isVisible());
    QCOMPARE(f.Find<QTabWidget>("pcPara")->currentIndex(), 1);
    QCOMPARE(f.env.Messages().Messages().size(), 1);
    QCOMPARE(f.env.Messages().Messages().first().typ, mtWarnung);
    QCOMPARE(f.para->sKoordDecSeparator, QLatin1Char('.'));
    QCOMPARE(readFile(Env->fIniFileName), before);

    // Once the user picks a different one, saving goes through.
    f.Choose("cbKoordThSep", QStringLiteral("."));
    f.Click("btnSpeichern");
    QVERIFY(!w.isVisible());
    QCOMPARE(f.para->sKoordDecSeparator, QLatin1Char(','));
    QCOMPARE(f.para->sKoordThSeparator, QLatin1Char('.'));
}

void TestSettingsWindow::standardButtons()
{
    TWindowFixture f;
    // Non-default values give each standard button something to reset.
    f.para->bWriteXMLNS = false;
    f.para->bDeleteXMLNSEmpty = false;
    f.para->sXMLPrefix = QStringLiteral("isy");
    f.para->sXMLNamespaceURI = QStringLiteral("urn:alt");
    f.Show();
    f.Click("btnXMLNSStandard");
    QVERIFY(f.Find<QCheckBox>("cbWriteXMLNS")->isChecked());
    QVERIFY(f.Find<QCheckBox>("cbDeleteXMLNSEmpty")->isChecked());
    QCOMPARE(f.Find<QLineEdit>("edXMLPrefix")->text(), QString());
    QCOMPARE(f.Find<QLineEdit>("edXMLNamespaceURI")->text(),
             QStringLiteral("http://www.ofd-hannover.la/Identifikation"));

    f.Click("btnProjektPathStandard");
    f.Click("btnKoordPathStandard");
    // Set directly rather than typed, only so the schema button has a value to replace.
    f.Find<QLineEdit>("edSchemaPath")->setText(QStringLiteral("/nirgends"));
    f.Click("btnSchemaPathStandard");
    // The edits show native separators, while the saved path below is compared in '/' form.
    QCOMPARE(f.Find<QLineEdit>("edSchemaPath")->text(),
             QDir::toNativeSeparators(Env->fProgramPath + QStringLiteral("Schema")));
    QCOMPARE(f.Find<QLineEdit>("edProjektPath")->text(),
             QDir::toNativeSeparators(f.DocumentsDir() + QStringLiteral("/Drenova")));
    QCOMPARE(f.Find<QLineEdit>("edKoordPath")->text(),
             QDir::toNativeSeparators(f.DocumentsDir() + QStringLiteral("/Isybau")));

    f.Click("btnSpeichern");
    QVERIFY(f.para->bWriteXMLNS);
    QCOMPARE(f.para->sXMLNamespaceURI, QStringLiteral("http://www.ofd-hannover.la/Identifikation"));
    QCOMPARE(f.para->sKoordPath, f.DocumentsDir() + QStringLiteral("/Isybau"));
}

void TestSettingsWindow::vorgabeLaden()
{
    TWindowFixture f;
    // Through member pointers every colour becomes 0x123456 and every label switch the opposite of
    // its default.
    for (const TParaColorKey& c : TPara::ColorKeys())
        (*f.para).*c.pField = 0x123456;
    for (const TParaSwitchKey& s : TPara::LabelSwitchKeys())
        (*f.para).*s.pField = !s.bDefault;
    f.Show();
    // Red is the lowest byte, so 0x123456 shows as red 0x56, green 0x34, blue 0x12.
    QCOMPARE(f.FieldColor("clrCrvBauwerkNum"), QColor(0x56, 0x34, 0x12));

    f.Click("btnColorsDefault");
    QCOMPARE(f.FieldColor("clrGraphBK"), QColor(Qt::white));
    QCOMPARE(f.FieldColor("clrGraphFrame"), QColor(221, 221, 221));
    QCOMPARE(f.FieldColor("clrCrvBauwerkNum"), QColor(40, 220, 16));
    // The switches keep their state until their own button.
    QVERIFY(!f.Find<QCheckBox>("cbGrafikNummer")->isChecked());
    f.Click("btnLabelsDefault");
    QVERIFY(f.Find<QCheckBox>("cbGrafikNummer")->isChecked());
    QVERIFY(!f.Find<QCheckBox>("cbGrafikGefaellePromille")->isChecked());

    f.Click("btnSpeichern");
    for (const TParaColorKey& c : TPara::ColorKeys()) {
        const QString key = QString::fromLatin1(c.sKey);
        // The unknown objects' colours are not on the page and keep their value.
        const quint32 expected = key.startsWith(QLatin1String("CrvUnknown")) ? 0x123456 : c.cDefault;
        QCOMPARE((*f.para).*c.pField, expected);
    }
    for (const TParaSwitchKey& s : TPara::LabelSwitchKeys())
        QCOMPARE((*f.para).*s.pField, s.bDefault);
}

void TestSettingsWindow::colourDialog()
{
    TWindowFixture f;
    f.Show();
    f.cPicked = QColor(10, 20, 30);
    f.Click("clrCrvSchachtNum");
    // The picker is handed the field's current colour: first the default (38, 36, 210), then the
    // colour picked before.
    QCOMPARE(f.cPickerInitial, QColor(38, 36, 210));
    QCOMPARE(f.FieldColor("clrCrvSchachtNum"), QColor(10, 20, 30));

    // Cancelled dialog: the field keeps its colour.
    f.cPicked = QColor();
    f.Click("clrCrvSchachtNum");
    QCOMPARE(f.cPickerInitial, QColor(10, 20, 30));
    QCOMPARE(f.FieldColor("clrCrvSchachtNum"), QColor(10, 20, 30));

    f.Click("btnSpeichern");
    // Packed with red lowest: 10 + (20 << 8) + (30 << 16) = 10 + 5120 + 1966080 = 1971210.
    QCOMPARE(f.para->cCrvSchachtNum, quint32(10 | (20 << 8) | (30 << 16)));
    // The Schacht colour itself was not clicked and keeps its constant.
    QCOMPARE(f.para->cCrvSchacht, ccCrvSchacht);
    QCOMPARE(f.Ini().ReadInteger(QStringLiteral("Graph"), QStringLiteral("CrvSchachtNum"), 0),
             10 | (20 << 8) | (30 << 16));
}

void TestSettingsWindow::styles()
{
    // Skipped where the platform offers no Fusion style.
    if (!QStyleFactory::keys().contains(QStringLiteral("Fusion"), Qt::CaseInsensitive))
        QSKIP("the style Fusion is not offered");
    TWindowFixture f("[Main]\nColorStyle=fusion\n");
    // Create alone, before any Show, already puts the ini file's style in force.
    f.Create();
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));

    QListWidget* list = f.Find<QListWidget>("lbStyles");
    QStringList offered;
    for (int i = 0; i < list->count(); ++i)
        offered.append(list->item(i)->text());
    // The list shows exactly the factory's keys, in the factory's order.
    QCOMPARE(offered, QStyleFactory::keys());

    // The style in use is selected, so saving keeps it.
    f.Show();
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().first()->text().toLower(), QStringLiteral("fusion"));
    f.Click("btnSpeichern");
    QCOMPARE(f.Ini().ReadString(QStringLiteral("Main"), QStringLiteral("ColorStyle"), QString()).toLower(),
             QStringLiteral("fusion"));

    // Nothing selected: "Windows" is written.
    f.Show();
    list->clearSelection();
    f.Click("btnSpeichern");
    QCOMPARE(f.Ini().ReadString(QStringLiteral("Main"), QStringLiteral("ColorStyle"), QString()),
             QStringLiteral("Windows"));

    // "Setzen" applies the selected style at once.
    if (QStyleFactory::keys().contains(QStringLiteral("Windows"))) {
        f.Show();
        list->setCurrentRow(int(offered.indexOf(QStringLiteral("Windows"))));
        f.Click("btnSetStyle");
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("windows"));
        // The regular expression finds Fusion whatever the case of the factory's key.
        list->setCurrentRow(int(offered.indexOf(QRegularExpression(QStringLiteral("(?i)fusion")))));
        f.Click("btnSetStyle");
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    }
}

void TestSettingsWindow::unknownStyleIsIgnored()
{
    TWindowFixture f("[Main]\nColorStyle=Gibtesnicht\n");
    const QString before = QApplication::style()->name();
    f.Show();
    QCOMPARE(QApplication::style()->name(), before);
    QVERIFY(f.Find<QListWidget>("lbStyles")->selectedItems().isEmpty());
    // ApplyColorStyle reports false for a name the factory does not know.
    QVERIFY(!TfrmPara::ApplyColorStyle(QStringLiteral("Gibtesnicht")));
}

// The catalogue's boxes on the page "Felder": a mandatory field's box is ticked and
// disabled and stays ticked; the others follow the two buttons.
void TestSettingsWindow::fieldSelection()
{
    TWindowFixture f;
    TfrmPara& w = f.Show();
    // The page holds 52 panels, from pnlPA77 to pnlPA759.
    QCOMPARE(TfrmPara::FieldPanels().size(), 52);
    QCOMPARE(TfrmPara::FieldPanels().first().sName, QStringLiteral("pnlPA77"));
    QCOMPARE(TfrmPara::FieldPanels().first().sCaption, QStringLiteral("A-7-7  Kollektiv"));
    QCOMPARE(TfrmPara::FieldPanels().last().sName, QStringLiteral("pnlPA759"));

    // The catalogue's flag decides, not whether a box can be changed: a mandatory heading's
    // box is enabled, and a disabled box of an optional field is no mandatory one.
    int pflicht = -1;
    int optional = -1;
    // Finds the first mandatory and the first optional catalogue entry on panel A724; their
    // indices name the boxes through IsyFldCheckBoxKey.
    const std::span<const TIsyFldDef> defs = IsyFldDefs();
    for (int i = 0; i < int(defs.size()); ++i) {
        if (defs[std::size_t(i)].svPanel != u"A724")
            continue;
        if (defs[std::size_t(i)].Pflicht() && pflicht < 0)
            pflicht = i;
        else if (!defs[std::size_t(i)].Pflicht() && optional < 0)
            optional = i;
    }
    QVERIFY(pflicht >= 0 && optional >= 0);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlPA724"));
    auto* layout = new QVBoxLayout(panel);
    auto* mandatory = new QCheckBox(QStringLiteral("Pflicht"), panel);
    mandatory->setObjectName(IsyFldCheckBoxKey(pflicht));
    auto* optional1 = new QCheckBox(QStringLiteral("frei, gesperrt"), panel);
    optional1->setObjectName(IsyFldCheckBoxKey(optional));
    // Disabled although optional, to show that being disabled does not make a box mandatory.
    optional1->setEnabled(false);
    // This box has no object name, so it matches no catalogue entry; it starts ticked so the
    // mandatory-only button has to untick it.
    auto* optional2 = new QCheckBox(QStringLiteral("fremd"), panel);
    optional2->setChecked(true);
    for (QCheckBox* cb : {mandatory, optional1, optional2})
        layout->addWidget(cb);
    // The check below confirms that AddFieldPanel places the panel under FieldsContainer.
    w.AddFieldPanel(panel);
    QCOMPARE(w.FieldsContainer()->findChild<QWidget*>(QStringLiteral("pnlPA724")), panel);

    f.Click("btnAlleFelder");
    QVERIFY(mandatory->isChecked() && optional1->isChecked() && optional2->isChecked());
    f.Click("btnNurPflichtfelder");
    QVERIFY(mandatory->isChecked());
    QVERIFY(!optional1->isChecked());
    QVERIFY(!optional2->isChecked());
}

void TestSettingsWindow::jetztPruefenClosesAndAsksForTheCheck()
{
    TWindowFixture f;
    TfrmPara& w = f.Show();
    QSignalSpy check(&w, &TfrmPara::UpdateCheckRequested);
    QSignalSpy saved(&w, &TfrmPara::ParamsSaved);
    QTest::mouseClick(f.Find<QCheckBox>("cbCopyLast"), Qt::LeftButton);
    // The button closes the window without saving: no ParamsSaved, and Para keeps bCopyLast
    // although the box was toggled.
    f.Click("btnJetztPruefen");
    QVERIFY(!w.isVisible());
    QCOMPARE(check.count(), 1);
    QCOMPARE(saved.count(), 0);
    QVERIFY(f.para->bCopyLast);
}

void TestSettingsWindow::anlegenWritesLaunchers()
{
#ifdef Q_OS_WIN
    // On Windows the launchers are shell links, so this test covers the desktop-file form only.
    QSKIP("the launchers on Windows are shell links");
#endif
    TWindowFixture f;
    const QString home = f.env.Root() + QStringLiteral("/home");
    QVERIFY(QDir().mkpath(home));
    // The desktop and the applications menu are found through these; put them back after.
    const QByteArray names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    QList<std::pair<QByteArray, std::optional<QByteArray>>> saved;
    for (const QByteArray& name : names)
        saved.append({name, qEnvironmentVariableIsSet(name.constData())
                                ? std::optional(qgetenv(name.constData()))
                                : std::nullopt});
    // The guard restores the variables on every exit, including a return from a failed QVERIFY.
    const auto restore = qScopeGuard([&saved] {
        for (const auto& [name, value] : saved) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    });
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    const QString desktopFile = home + QStringLiteral("/Desktop/Isybau.desktop");
    const QString menuFile = home + QStringLiteral("/.local/share/applications/Vorna/Isybau.desktop");

    f.Show();
    // First only the desktop is chosen, so only the desktop file may appear.
    f.Find<QCheckBox>("cbShortcutStartMenu")->setChecked(false);
    f.Click("btnAnlegen");
    QVERIFY(QFileInfo::exists(desktopFile));
    QVERIFY(!QFileInfo::exists(menuFile));
    const QByteArray entry = readFile(desktopFile);
    // Exec quotes the application path and Path holds the cleaned program path, each ending the
    // line.
    QVERIFY(entry.contains("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n"));
    QVERIFY(entry.contains("Path=" + QDir::cleanPath(Env->fProgramPath).toUtf8() + "\n"));

    f.Find<QCheckBox>("cbShortcutDesktop")->setChecked(false);
    f.Find<QCheckBox>("cbShortcutStartMenu")->setChecked(true);
    f.Click("btnAnlegen");
    QVERIFY(QFileInfo::exists(menuFile));
    QCOMPARE(f.env.Messages().Messages().last().typ, mtInformation);

    // Neither place chosen: the user is told, nothing is written.
    f.env.Messages().ClearMessages();
    f.Find<QCheckBox>("cbShortcutStartMenu")->setChecked(false);
    f.Click("btnAnlegen");
    // With neither place chosen exactly one message is shown.
    QCOMPARE(f.env.Messages().Messages().size(), 1);

    // A desktop folder that cannot be made is reported as an error.
    QVERIFY(QFile::remove(desktopFile));
    QVERIFY(QDir(home).rmdir(QStringLiteral("Desktop")));
    QFile blocker(home + QStringLiteral("/Desktop"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.env.Messages().ClearMessages();
    f.Find<QCheckBox>("cbShortcutDesktop")->setChecked(true);
    f.Click("btnAnlegen");
    QCOMPARE(f.env.Messages().Messages().size(), 1);
    QCOMPARE(f.env.Messages().Messages().first().typ, mtFehler);
    QVERIFY(f.env.Messages().Messages().first().sText.startsWith(
        QStringLiteral("Die Verknüpfung auf dem Desktop konnte nicht angelegt werden!")));
}

void TestSettingsWindow::destroyReleasesFieldsAndSavesPosition()
{
    TWindowFixture f;
    TfrmPara& w = f.Show();
    auto* panel = new QWidget;
    new QCheckBox(QStringLiteral("Baujahr"), panel);
    w.AddFieldPanel(panel);
    w.move(123, 45);
    int boxesAtRelease = -1;
    // Connected before the reset: ReleaseFields must arrive while the container still holds the
    // one added box.
    connect(&w, &TfrmPara::ReleaseFields, &w,
            [&] { boxesAtRelease = int(w.FieldsContainer()->findChildren<QCheckBox*>().size()); });
    // Destroying the window writes its position to the ini file and clears the global frmPara.
    f.frm.reset();

    QCOMPARE(boxesAtRelease, 1);
    QVERIFY(frmPara == nullptr);
    QCOMPARE(f.Ini().ReadInteger(QStringLiteral("frmPara"), QStringLiteral("Left"), -1), 123);
    QCOMPARE(f.Ini().ReadInteger(QStringLiteral("frmPara"), QStringLiteral("Top"), -1), 45);
    QVERIFY(logHas(f.env.LogLines(), QStringLiteral("Destroy frmPara")));

    // The next window opens where this one was.
    TfrmPara& again = f.Create();
    QCOMPARE(again.pos(), QPoint(123, 45));
}

QTEST_MAIN(TestSettingsWindow)
#include "tst_settings_window.moc"

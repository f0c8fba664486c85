#include <QtTest>

#include "common/test_env.h"
#include "editor/main_window.h"
#include "editor/object_tree.h"
#include "editor/program.h"
#include "graphics/plan_layers.h"
#include "model/field_catalogue.h"
#include "graphics/ui/plan_view.h"
#include "settings/para.h"
#include "settings/ui/settings_window.h"

#include <QCheckBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

// The program's modules as the editor builds them at its start.
class TestProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startUpProgress();
    void savedSettingsRepaintThePlan();
    void settingsWindowSignalsReachTheMainWindow();
    void onlyMandatoryFieldsTicksTheCataloguesMandatorySet();
    void everyTreeSignalHasAReceiver();

private:
    QTemporaryDir fHome;
    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestProgram::initTestCase()
{
    // The settings create their default folders below the documents folder.
    QVERIFY(fHome.isValid());
    qputenv("HOME", fHome.path().toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
}

void TestProgram::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
}

void TestProgram::cleanup()
{
    fEnv.reset();
}

// The splash window shows these values, one per window or module created.
void TestProgram::startUpProgress()
{
    QList<int> values;
    const TProgram program([&values](int value) { values.append(value); });
    QCOMPARE(values, (QList<int>{8, 10, 12, 20, 22, 30, 36, 52, 56, 58, 60}));
}

// Saved settings reach the plan at once: it reads the settings again and repaints.
void TestProgram::savedSettingsRepaintThePlan()
{
    TProgram program;
    TfrmMain& m = program.Main();
    QVERIFY(frmPara);
    int settingsRead = 0;
    m.fraPlan->fSettings = [&settingsRead] {
        ++settingsRead;
        return TPlanSettings::FromPara(*Para);
    };
    Q_EMIT frmPara->ParamsSaved();
    QVERIFY(settingsRead > 0);
}

// Both ways of closing the settings window end in the main window's repaint.
void TestProgram::settingsWindowSignalsReachTheMainWindow()
{
    TProgram program;
    TfrmMain& m = program.Main();
    QVERIFY(frmPara);
    // Disconnecting succeeds only for a connection that was made.
    QVERIFY(QObject::disconnect(frmPara, &TfrmPara::ParamsSaved, &m, &TfrmMain::ParaSaved));
    QVERIFY(QObject::disconnect(frmPara, &TfrmPara::Cancelled, &m, &TfrmMain::ParaCancelled));
}

// "Nur Pflichtfelder" on the page "Felder" the catalogue built: exactly the rows the
// catalogue marks mandatory are ticked, the heading of the geometry panel among them.
void TestProgram::onlyMandatoryFieldsTicksTheCataloguesMandatorySet()
{
    TProgram program;
    QVERIFY(frmPara);
    QSet<QString> expected;
    const std::span<const TIsyFldDef> defs = IsyFldDefs();
    for (int i = 0; i < int(defs.size()); ++i)
        if (defs[std::size_t(i)].Pflicht())
            expected.insert(IsyFldCheckBoxKey(i));
    QVERIFY(expected.contains(IsyFldCheckBoxKey(IsyFldIndex(u"Geometrie", u""))));

    auto* button = frmPara->findChild<QPushButton*>(QStringLiteral("btnNurPflichtfelder"));
    QVERIFY(button);
    button->click();
    QSet<QString> ticked;
    const QList<QCheckBox*> boxes = frmPara->FieldsContainer()->findChildren<QCheckBox*>();
    for (QCheckBox* cb : boxes)
        if (cb->isChecked())
            ticked.insert(cb->objectName());
    QCOMPARE(ticked, expected);
}

namespace {

// The number of receivers of a signal of any object (QObject keeps it to its subclasses).
struct TReceivers : QObject
{
    static int Of(const QObject& object, const QMetaMethod& signal)
    {
        const QByteArray code = QByteArray::number(QSIGNAL_CODE) + signal.methodSignature();
        return (object.*(&TReceivers::receivers))(code.constData());
    }
};

} // namespace

// The object tree tells the main window what to load; a signal nobody receives would be a
// step that silently never happens.
void TestProgram::everyTreeSignalHasAReceiver()
{
    TProgram program;
    const TfraXML& tree = *program.Main().fraXML;
    const QMetaObject& meta = TfraXML::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Signal)
            QVERIFY2(TReceivers::Of(tree, method) > 0, method.methodSignature().constData());
    }
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"

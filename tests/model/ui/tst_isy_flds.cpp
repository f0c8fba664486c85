/*
 * Tests TIsyFlds, the catalogue whose LoadFlds builds every field onto a collective host, an
 * object host and the settings window. TCatalogueFixture mimics program start and end: Start
 * creates the two hosts, a TfrmPara and the catalogue, then loads, and Stop tears them down with
 * the settings window first. Switch keys written to the ini file before Start decide which fields
 * get controls, while mandatory fields ignore them. Further tests cover panel heights, lookups by
 * node and field name, list contents, taking over existing panels and loading with no editors.
 */
#include <QtTest>

#include "common/test_env.h"
#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/ui/vela_combo_box.h"
#include "frame/ui/vela_panel.h"
#include "model/field_catalogue.h"
#include "model/reference_lists.h"
#include "model/ui/isy_fld.h"
#include "model/ui/isy_flds.h"
#include "settings/para.h"
#include "settings/ui/settings_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

// The log lines of the building, in the order they were written.
QStringList loadLines(const QStringList& lines)
{
    QStringList result;
    for (const QString& line : lines) {
        // section(';', 2) keeps everything from the third semicolon-separated part on, so a
        // message that contains semicolons stays whole.
        const QString message = line.section(QLatin1Char(';'), 2);
        if (message.contains(QLatin1String("LoadFlds")))
            result << message;
    }
    return result;
}

QWidget* container(QWidget* parent, const char* name)
{
    // Each host has a zero-margin vertical layout ending in a stretch.
    auto* widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    return widget;
}

} // namespace

// The program's start-up as far as the catalogue needs it: environment, settings, reference
// lists, the settings window and two containers standing in for the editors.
struct TCatalogueFixture
{
    TTestEnvironment env;
    std::unique_ptr<TPara> para;
    std::unique_ptr<TmodRef> ref;
    std::unique_ptr<QWidget> editors;
    std::unique_ptr<TfrmPara> frm;
    std::unique_ptr<TIsyFlds> flds;
    // Both hosts are children of editors and are made anew at each Start.
    QWidget* pKollektiv = nullptr;
    QWidget* pATA = nullptr;

    TCatalogueFixture()
    {
        env.CreateEnv();
        // The settings come from the docs folder under the test root and are loaded before any
        // Start.
        para = std::make_unique<TPara>(env.Root() + QStringLiteral("/docs"));
        para->LoadParams();
        ref = std::make_unique<TmodRef>();
    }
    ~TCatalogueFixture() { Stop(); }
    TVelaIniFile& Ini() const { return *Env->fIniFile; }
    // A program start: windows, then the catalogue.
    bool Start()
    {
        editors = std::make_unique<QWidget>();
        pKollektiv = container(editors.get(), "fraKollektiv");
        pATA = container(editors.get(), "sbATA");
        frm = std::make_unique<TfrmPara>();
        flds = std::make_unique<TIsyFlds>();
        TIsyFldsHosts hosts;
        hosts.pKollektiv = pKollektiv;
        hosts.pATA = pATA;
        hosts.pPara = frm.get();
        return flds->LoadFlds(hosts);
    }
    // The program's end: the settings window goes first and takes the fields with it.
    void Stop()
    {
        frm.reset();
        // reset on an empty pointer does nothing, so the destructor may call Stop after a test
        // already has.
        flds.reset();
        editors.reset();
    }
    void SwitchOff(int index) const
    {
        // Writes "0" under the row's box key, which the field reads when Start builds it.
        Ini().WriteString(QStringLiteral("CheckBoxes"), IsyFldCheckBoxKey(index), QStringLiteral("0"));
    }
    // Every field switched off, written in one go (as a hand-edited ini file would be).
    void SwitchOffAll() const
    {
        // Appends one raw section to the file on disk, not through the ini object; a failed open
        // returns from the helper through QVERIFY.
        QFile file(Env->fIniFileName);
        QVERIFY(file.open(QIODevice::Append));
        QByteArray text = "[CheckBoxes]\r\n";
        for (int i = 0; i < ciIsyFldCount; ++i)
            text += IsyFldCheckBoxKey(i).toLatin1() + "=0\r\n";
        file.write(text);
    }
    QList<QCheckBox*> ParBoxes(const QString& id) const
    {
        // Every check box on a table's settings panel, found by table id.
        return flds->ParPanel(id)->findChildren<QCheckBox*>();
    }
};

class TestIsyFlds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsEveryField();
    void panelsOfBothPages();
    void schachtPanel();
    void switchedOffFieldLeavesItsRow();
    void mandatoryFieldsAlwaysBuilt();
    void onlyMandatoryFieldsAfterRestart();
    void lookups();
    void everyListFieldOffersItsList();
    void existingPanelsAreTaken();
    void withoutEditors();
};

void TestIsyFlds::buildsEveryField()
{
    TCatalogueFixture f;
    QVERIFY(f.Start());
    // Count and aFld agree, the global IsyFlds points at this catalogue, and each field's tag
    // equals its index.
    QCOMPARE(f.flds->Count(), ciIsyFldCount);
    QCOMPARE(int(f.flds->aFld.size()), ciIsyFldCount);
    QCOMPARE(IsyFlds, f.flds.get());
    for (int i = 0; i < ciIsyFldCount; ++i)
        QCOMPARE(f.flds->Fld(i)->iTag, i);

    // Within LoadFlds the collective part logs only its start, while the ATA part logs both start
    // and end.
    QCOMPARE(loadLines(f.env.LogLines()),
             (QStringList{QStringLiteral("Start LoadFlds"), QStringLiteral("Start IsyFlds.LoadFldsKollektiv"),
                          QStringLiteral("Start IsyFlds.LoadFldsATA"),
                          QStringLiteral("End IsyFlds.LoadFldsATA"), QStringLiteral("End LoadFlds")}));

    // Collective fields on the collective editor, the others on the object editor.
    QCOMPARE(f.flds->Fld(0)->aPnl->parentWidget(), f.pKollektiv);
    // Rows before ciIsyFldKollektivCount are collective; the first row after them sits on the
    // object host.
    QCOMPARE(f.flds->Fld(ciIsyFldKollektivCount)->aPnl->parentWidget(), f.pATA);
    QVERIFY(f.pKollektiv->findChild<QWidget*>(QStringLiteral("cbpnlA77_Kennung")));
    QVERIFY(f.pATA->findChild<QWidget*>(QStringLiteral("ed_pnlA724_Schachttiefe")));
    QVERIFY(f.frm->FieldsContainer()->findChild<QCheckBox*>(QStringLiteral("cb_fraKollektiv_pnlPA77_0")));
    QVERIFY(f.frm->FieldsContainer()->findChild<QCheckBox*>(QStringLiteral("cb_fraATA_pnlPA724_78")));

    // Destroying the settings window releases the fields before their boxes go.
    f.frm.reset();
    // Once the settings window is gone, the catalogue is empty and a lookup finds nothing.
    QCOMPARE(f.flds->Count(), 0);
    QVERIFY(f.flds->aFld.empty());
    QVERIFY(!f.flds->GetField(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe")));
}

void TestIsyFlds::panelsOfBothPages()
{
    TCatalogueFixture f;
    QVERIFY(f.Start());

    // The settings page: one panel per table, in the window's order, with its header.
    const QList<TVelaPanel*> shown =
        f.frm->FieldsContainer()->findChildren<TVelaPanel*>(QString(), Qt::FindDirectChildrenOnly);
    const QList<TParaFieldPanel>& expected = TfrmPara::FieldPanels();
    // Only direct children count, and their layout order must match TfrmPara::FieldPanels entry by
    // entry: name, caption, collapsed height 32 and column colour.
    QCOMPARE(shown.size(), expected.size());
    auto* layout = qobject_cast<QVBoxLayout*>(f.frm->FieldsContainer()->layout());
    QVERIFY(layout);
    for (int i = 0; i < expected.size(); ++i) {
        auto* panel = qobject_cast<TVelaPanel*>(layout->itemAt(i)->widget());
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), expected[i].sName);
        QCOMPARE(panel->HCaption(), expected[i].sCaption);
        QCOMPARE(panel->piHeightCollapsed(), 32);
        QCOMPARE(panel->pcColColor(), QColor(245, 245, 245));
        // The geometry heading is nothing to choose.
        QCOMPARE(panel->isHidden(), expected[i].sName == QLatin1String("pnlPA761"));
    }

    // The editor panels, with the captions of their editors.
    for (const TIsyPanelDef& def : IsyPanelDefs()) {
        // Every panel definition gets a collapsible editor panel, parented to the collective or
        // the object host by bKollektiv.
        TVelaPanel* panel = f.flds->EditorPanel(def.svId.toString());
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), IsyEditorPanelName(def.svId));
        QCOMPARE(panel->HCaption(), def.svCaption.toString());
        QCOMPARE(panel->parentWidget(), def.bKollektiv ? f.pKollektiv : f.pATA);
        QVERIFY(panel->pbShowCollapse());
    }
    QCOMPARE(f.flds->EditorPanel(QStringLiteral("A734"))->HCaption(), QStringLiteral("A-7-34 Anlagen"));
    // The geometry panel keeps room for its grids.
    QCOMPARE(f.flds->PanelRows(QStringLiteral("A761")), 1);
    QCOMPARE(f.flds->EditorPanel(QStringLiteral("A761"))->iHeight(), 10 * 23 + 49);
}

void TestIsyFlds::schachtPanel()
{
    TCatalogueFixture f;
    QVERIFY(f.Start());
    QCOMPARE(f.flds->PanelRows(QStringLiteral("A724")), 9);
    // Nine rows of 23 pixels plus 32: 9 × 23 + 32 = 239; the settings panel holds nine boxes and
    // is 194 high.
    QCOMPARE(f.flds->EditorPanel(QStringLiteral("A724"))->iHeight(), 239);
    QCOMPARE(f.flds->ParPanel(QStringLiteral("A724"))->iHeight(), 194);
    QCOMPARE(f.ParBoxes(QStringLiteral("A724")).size(), 9);
    // The last of the nine sits in row 8.
    QCOMPARE(f.flds->GetField(QStringLiteral("Schacht"), QStringLiteral("AnzahlDeckel"))->iPos, 8);
}

void TestIsyFlds::switchedOffFieldLeavesItsRow()
{
    TCatalogueFixture f;
    f.SwitchOff(IsyFldIndex(u"Schacht", u"Einstieghilfe"));
    QVERIFY(f.Start());

    // One row fewer: 8 × 23 + 32 = 216, while the settings panel keeps all nine boxes and its
    // height.
    QCOMPARE(f.flds->PanelRows(QStringLiteral("A724")), 8);
    QCOMPARE(f.flds->EditorPanel(QStringLiteral("A724"))->iHeight(), 8 * 23 + 32);
    QCOMPARE(f.ParBoxes(QStringLiteral("A724")).size(), 9);
    QCOMPARE(f.flds->ParPanel(QStringLiteral("A724"))->iHeight(), 194);
    // The field after the switched-off one moves up to row 2.
    QCOMPARE(f.flds->GetField(QStringLiteral("Schacht"), QStringLiteral("ArtEinstieghilfe"))->iPos, 2);

    // It exists, reads as empty, and tells the store step that it has no control.
    TIsyFld* off = f.flds->GetField(QStringLiteral("Schacht"), QStringLiteral("Einstieghilfe"));
    QVERIFY(off);
    // The catalogue's SetVal and GetVal by node and field reach the field, which drops the value;
    // FldHasControl is false both for it and for a field that does not exist.
    f.flds->SetVal(QStringLiteral("Schacht"), QStringLiteral("Einstieghilfe"), QStringLiteral("1"));
    QCOMPARE(f.flds->GetVal(QStringLiteral("Schacht"), QStringLiteral("Einstieghilfe")), QString());
    QVERIFY(!f.flds->FldHasControl(QStringLiteral("Schacht"), QStringLiteral("Einstieghilfe")));
    QVERIFY(f.flds->FldHasControl(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe")));
    QVERIFY(!f.flds->FldHasControl(QStringLiteral("Schacht"), QStringLiteral("Gibtsnicht")));
}

void TestIsyFlds::mandatoryFieldsAlwaysBuilt()
{
    TCatalogueFixture f;
    // Every row is switched off before the first start.
    f.SwitchOffAll();
    QVERIFY(f.Start());

    const std::span<const TIsyFldDef> defs = IsyFldDefs();
    int built = 0;
    for (int i = 0; i < ciIsyFldCount; ++i) {
        const TIsyFldDef& def = defs[size_t(i)];
        // A control is expected only for rows that are mandatory and are not labels.
        const bool expected = def.Pflicht() && def.aIft != iftLabel;
        QVERIFY2(f.flds->Fld(i)->HasControl() == expected, qPrintable(def.svFld.toString()));
        built += expected ? 1 : 0;
    }
    // More than 30 such rows, and two of them on the Schacht panel.
    QVERIFY(built > 30);
    QCOMPARE(f.flds->PanelRows(QStringLiteral("A724")), 2); // SchachtFunktion, Schachttiefe
}

void TestIsyFlds::onlyMandatoryFieldsAfterRestart()
{
    TCatalogueFixture f;
    QVERIFY(f.Start());
    f.frm->show();
    auto* button = f.frm->findChild<QAbstractButton*>(QStringLiteral("btnNurPflichtfelder"));
    QVERIFY(button);
    // The button unticks the optional boxes and leaves the mandatory ones ticked; the fields
    // change only after Stop writes the states and Start rebuilds.
    QTest::mouseClick(button, Qt::LeftButton);
    // The window recognises the mandatory boxes.
    QVERIFY(f.frm->findChild<QCheckBox*>(QStringLiteral("cb_fraATA_pnlPA724_79"))->isChecked());
    QVERIFY(!f.frm->findChild<QCheckBox*>(QStringLiteral("cb_fraATA_pnlPA724_80"))->isChecked());
    f.Stop();

    QVERIFY(f.Start());
    QCOMPARE(f.flds->PanelRows(QStringLiteral("A724")), 2);
    QVERIFY(!f.flds->FldHasControl(QStringLiteral("Schacht"), QStringLiteral("Einstieghilfe")));
    QVERIFY(f.flds->FldHasControl(QStringLiteral("Schacht"), QStringLiteral("SchachtFunktion")));
    // "Alle Felder" brings them back at the next start.
    f.frm->show();
    // btnAlleFelder ticks every box again, giving nine rows after the next start.
    QTest::mouseClick(f.frm->findChild<QAbstractButton*>(QStringLiteral("btnAlleFelder")), Qt::LeftButton);
    f.Stop();
    QVERIFY(f.Start());
    QCOMPARE(f.flds->PanelRows(QStringLiteral("A724")), 9);
}

void TestIsyFlds::lookups()
{
    TCatalogueFixture f;
    QVERIFY(f.Start());
    // The field name has its dash removed while label and element keep it, so a lookup with the
    // dash finds nothing.
    QVERIFY(!f.flds->GetField(QStringLiteral("AbwassertechnischeAnlage"), QStringLiteral("LISA-GUID")));
    TIsyFld* guid = f.flds->GetField(QStringLiteral("AbwassertechnischeAnlage"), QStringLiteral("LISAGUID"));
    QVERIFY(guid);
    QCOMPARE(guid->sLbl, QStringLiteral("LISA-GUID"));
    QCOMPARE(guid->sElement, QStringLiteral("LISA-GUID"));
    QCOMPARE(guid->InputControl()->objectName(), QStringLiteral("ed_pnlA714_LISAGUID"));

    // The lookup ignores surrounding spaces and letter case in both node and field.
    TIsyFld* depth = f.flds->GetField(QStringLiteral(" schacht "), QStringLiteral("SCHACHTTIEFE"));
    QVERIFY(depth);
    QCOMPARE(depth->sFld, QStringLiteral("Schachttiefe"));

    f.flds->SetVal(QStringLiteral("Haltung"), QStringLiteral("NenndruckH"), QStringLiteral("-12"));
    QCOMPARE(f.flds->GetVal(QStringLiteral("Haltung"), QStringLiteral("NenndruckH")), QStringLiteral("-12"));
    // An unknown node and field read as empty, and SetVal on them changes nothing.
    QCOMPARE(f.flds->GetVal(QStringLiteral("Nirgendwo"), QStringLiteral("Nichts")), QString());
    f.flds->SetVal(QStringLiteral("Nirgendwo"), QStringLiteral("Nichts"),
                   QStringLiteral("x")); // nothing happens
}

void TestIsyFlds::everyListFieldOffersItsList()
{
    TCatalogueFixture f;
    QVERIFY(f.Start());
    const std::span<const TIsyFldDef> defs = IsyFldDefs();
    for (int i = 0; i < ciIsyFldCount; ++i) {
        const TIsyFldDef& def = defs[size_t(i)];
        const TIsyFld* fld = f.flds->Fld(i);
        const QString what = QStringLiteral("%1/%2").arg(def.svPNode, def.svFld);
        // A drop-down exists exactly for rows with a list; it is editable as the row says and
        // shows up to 30 items.
        QVERIFY2((fld->addFld != nullptr) == (def.aList != iflNone), qPrintable(what));
        if (!fld->addFld)
            continue;
        QCOMPARE(fld->addFld->isEditable(), def.DropDownEditable());
        QCOMPARE(fld->addFld->maxVisibleItems(), 30);
        QStringList items;
        QStringList codes;
        for (int k = 0; k < fld->addFld->count(); ++k) {
            items << fld->addFld->itemText(k);
            codes << fld->addFld->itemData(k).toString();
        }
        // Reference lists arrive filled with the items and codes of TmodRef.
        if (def.aList == iflRef) {
            QVERIFY2(items == *f.ref->Items(def.svRefTable), qPrintable(what));
            QVERIFY2(codes == *f.ref->Values(def.svRefTable), qPrintable(what));
        } else {
            QVERIFY2(items.isEmpty(), qPrintable(what)); // filled while editing
        }
        // Nothing is chosen before a value comes.
        QVERIFY2(fld->GetVal().isEmpty(), qPrintable(what));
    }
}

void TestIsyFlds::existingPanelsAreTaken()
{
    TCatalogueFixture f;
    f.editors = std::make_unique<QWidget>();
    QWidget* ata = container(f.editors.get(), "sbATA");
    // A panel already named pnlA724 under the object host is taken over: its caption stays, its
    // height is set to 239, the fields go onto it and no second panel of that name is made.
    auto* own = new TVelaPanel(ata);
    own->setObjectName(QStringLiteral("pnlA724"));
    own->SetHCaption(QStringLiteral("Schacht (eigenes Panel)"));
    f.frm = std::make_unique<TfrmPara>();
    f.flds = std::make_unique<TIsyFlds>();
    TIsyFldsHosts hosts;
    // No collective host is given.
    hosts.pATA = ata;
    hosts.pPara = f.frm.get();
    QVERIFY(f.flds->LoadFlds(hosts));

    QCOMPARE(f.flds->EditorPanel(QStringLiteral("A724")), own);
    QCOMPARE(own->HCaption(), QStringLiteral("Schacht (eigenes Panel)"));
    QCOMPARE(own->iHeight(), 239);
    QVERIFY(own->findChild<QLineEdit*>(QStringLiteral("ed_pnlA724_Schachttiefe")));
    QCOMPARE(ata->findChildren<TVelaPanel*>(QStringLiteral("pnlA724")).size(), 1);
    // The collective editor was not given: its panels live in the catalogue's own widget.
    QVERIFY(f.flds->EditorPanel(QStringLiteral("A77")));
    QVERIFY(f.flds->EditorPanel(QStringLiteral("A77"))->parentWidget() != ata);
}

void TestIsyFlds::withoutEditors()
{
    // Before the editors exist the catalogue still builds and holds values (imports, tests).
    TCatalogueFixture f;
    f.flds = std::make_unique<TIsyFlds>();
    // Default hosts give no editors and no settings window, yet all fields are built, values can
    // be set and read, and each settings panel still exists with its boxes (nine for A724).
    QVERIFY(f.flds->LoadFlds(TIsyFldsHosts()));
    QCOMPARE(f.flds->Count(), ciIsyFldCount);
    f.flds->SetVal(QStringLiteral("Kollektiv"), QStringLiteral("Kollektivart"), QStringLiteral("1"));
    QCOMPARE(f.flds->GetVal(QStringLiteral("Kollektiv"), QStringLiteral("Kollektivart")),
             QStringLiteral("1"));
    QCOMPARE(f.flds->ParPanel(QStringLiteral("A724"))->findChildren<QCheckBox*>().size(), 9);
}

QTEST_MAIN(TestIsyFlds)
#include "tst_isy_flds.moc"

/*
 * Places a connection point along a pipe by its distance from one of the manholes and a height
 * correction. The constructor builds the window and connects the distance fields to SetDist.
 * LoadHaltungen and LoadHaltungKoords put the chosen pipe's edges into fKantenList and the
 * read-only grid. SetDist recomputes the pipe length, the other distance and fErgebnis, and
 * uebernehmen accepts the window only when fErgebnis.bOk is set. RunCalcAP drives it from the
 * object editor: it seeds the window from the Strang field and the first Knoten line, and on
 * acceptance writes the result into the grids and fields.
 */
#include "geometry/ui/anschluss_window.h"

#include "frame/conversions.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/win_pos.h"
#include "geometry/derivations.h"
#include "geometry/ui/geo_grids.h"
#include "model/ui/isy_flds.h"
#include "model/ata_structure.h"
#include "model/xml_document.h"
#include "project/projekt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The ten columns of the editor's edge grid, with their widths; caHeaders and caWidths match index
// by index, and the constructor reads exactly ten of each.
const char* const caHeaders[] = {"Nr",         "KanteTyp",        "Nummer",      "Rechtswert",      "Hochwert",
                                 "Punkthoehe", "Hoehendifferenz", "PA-Abwasser", "Lagegenauigkeit", "Hoehengenauigkeit"};
constexpr int caWidths[] = {25, 80, 190, 90, 90, 85, 100, 110, 110, 110};

// A number the user typed: the point or the comma as decimal separator. An empty field is 0;
// text that is not a number is NaN, which CalcAPAufHaltung refuses with a message.
double typed(const QLineEdit* edit)
{
    QString text = edit->text().trimmed();
    if (text.isEmpty())
        return 0.0;
    // Both separators read alike: "1,25" and "1.25" both give 1.25.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    // A text that does not parse, or parses to an infinite value, becomes NaN, so the
    // std::isfinite checks in SetDist leave its field alone.
    return ok && std::isfinite(v) ? v : std::nan("");
}

QString cell(double v, int decimals = 3)
{
    // A value that is not given becomes an empty cell, never a number standing for "empty".
    return IsGivenValue(v) ? FloatToStringPoints(decimals, v) : QString();
}

} // namespace

TfrmCalcAP::TfrmCalcAP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCalcAP"));
    setWindowTitle(QStringLiteral("AP auf Haltung einrechnen"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    resize(1050, 420);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Haltung"), this));
    chHaltung = new QComboBox(this);
    chHaltung->setObjectName(QStringLiteral("chHaltung"));
    chHaltung->setEditable(false);
    chHaltung->setMinimumWidth(220);
    top->addWidget(chHaltung);
    top->addSpacing(20);
    lblLaenge = new QLabel(this);
    lblLaenge->setObjectName(QStringLiteral("lblLaenge"));
    top->addWidget(lblLaenge, 1);
    layout->addLayout(top);

    // The grid only shows the pipe's edges: it has no edit triggers, takes no focus and selects
    // whole rows.
    sgGeoKanten = new QTableWidget(this);
    sgGeoKanten->setObjectName(QStringLiteral("sgGeoKanten"));
    sgGeoKanten->setColumnCount(10);
    QStringList headers;
    for (const char* h : caHeaders)
        headers << QString::fromLatin1(h);
    sgGeoKanten->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < 10; ++c)
        sgGeoKanten->setColumnWidth(c, caWidths[c]);
    sgGeoKanten->verticalHeader()->setVisible(false);
    sgGeoKanten->verticalHeader()->setDefaultSectionSize(20);
    sgGeoKanten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgGeoKanten->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgGeoKanten->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(sgGeoKanten, 1);

    auto* grid = new QGridLayout;
    // Every input field is built alike: named, right-aligned and at most 120 px wide.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(120);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    edAbstandOben = edit("edAbstandOben");
    edAbstandUnten = edit("edAbstandUnten");
    edHoeheK = edit("edHoeheK");
    grid->addWidget(new QLabel(QStringLiteral("horizontaler Abstand vom oberen Schacht"), this), 0, 0);
    grid->addWidget(edAbstandOben, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("m"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("horizontaler Abstand vom unteren Schacht"), this), 1, 0);
    grid->addWidget(edAbstandUnten, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("m"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Höhenkorrektur"), this), 2, 0);
    grid->addWidget(edHoeheK, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("m"), this), 2, 2);
    edAPX = edit("edAPX");
    edAPY = edit("edAPY");
    edAPZ = edit("edAPZ");
    grid->addWidget(new QLabel(QStringLiteral("AP"), this), 0, 4);
    const char* axes[] = {"x", "y", "z"};
    QLineEdit* results[] = {edAPX, edAPY, edAPZ};
    // The x, y and z fields only show the result of SetDist; the user cannot type into them or tab
    // to them.
    for (int i = 0; i < 3; ++i) {
        results[i]->setReadOnly(true);
        results[i]->setFocusPolicy(Qt::NoFocus);
        results[i]->setMaximumWidth(150);
        grid->addWidget(new QLabel(QString::fromLatin1(axes[i]), this), i, 5);
        grid->addWidget(results[i], i, 6);
    }
    grid->setColumnMinimumWidth(3, 30);
    grid->setColumnStretch(7, 1);
    layout->addLayout(grid);

    lblFehler = new QLabel(this);
    lblFehler->setObjectName(QStringLiteral("lblFehler"));
    lblFehler->setStyleSheet(QStringLiteral("color: rgb(200,0,0)"));
    lblFehler->setWordWrap(true);
    layout->addWidget(lblFehler);

    auto* bottom = new QHBoxLayout;
    chbStrang = new QCheckBox(QStringLiteral("Haltung in Strang eintragen?"), this);
    chbStrang->setObjectName(QStringLiteral("chbStrang"));
    // Ticked by default, so the chosen pipe becomes the connection point's Strang unless the user
    // unticks it.
    chbStrang->setChecked(true);
    bottom->addWidget(chbStrang);
    bottom->addStretch(1);
    btnSpeichern = new QPushButton(QStringLiteral("Übernehmen"), this);
    btnSpeichern->setObjectName(QStringLiteral("btnSpeichern"));
    btnSpeichern->setToolTip(QStringLiteral("Soll der AP übernommen werden?"));
    // Neither button becomes the dialog's default, so Enter in a distance field only ends the edit
    // and triggers editingFinished, not a save or cancel.
    btnSpeichern->setAutoDefault(false);
    bgCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    bgCancel->setObjectName(QStringLiteral("bgCancel"));
    bgCancel->setToolTip(QStringLiteral("Änderungen verwerfen"));
    bgCancel->setAutoDefault(false);
    bottom->addWidget(btnSpeichern);
    bottom->addWidget(bgCancel);
    layout->addLayout(bottom);

    // A newly chosen pipe keeps the typed upper distance; the lower one is derived again from the
    // new length.
    connect(chHaltung, &QComboBox::activated, this, [this] {
        LoadHaltungKoords();
        SetDist(edAbstandOben);
    });
    connect(edAbstandOben, &QLineEdit::editingFinished, this, [this] { SetDist(edAbstandOben); });
    connect(edAbstandUnten, &QLineEdit::editingFinished, this, [this] { SetDist(edAbstandUnten); });
    connect(edHoeheK, &QLineEdit::editingFinished, this, [this] { SetDist(edHoeheK); });
    connect(btnSpeichern, &QPushButton::clicked, this, &TfrmCalcAP::uebernehmen);
    connect(bgCancel, &QPushButton::clicked, this, &QDialog::reject);

    LoadWinPos(this);
    // Init runs after LoadWinPos, so a newly opened window starts with no pipe and zero distances.
    Init();
}

TfrmCalcAP::~TfrmCalcAP()
{
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

void TfrmCalcAP::Init()
{
    chHaltung->clear();
    // Index -1 makes Haltung() empty, which SetDist reports as "no pipe chosen".
    chHaltung->setCurrentIndex(-1);
    fKantenList.clear();
    // An empty list still gives three empty rows, because showKanten shows at least one edge.
    showKanten({});
    edAbstandOben->setText(QStringLiteral("0"));
    edAbstandUnten->setText(QStringLiteral("0"));
    edHoeheK->setText(QStringLiteral("0"));
    for (QLineEdit* e : {edAPX, edAPY, edAPZ})
        e->clear();
    lblLaenge->setText(QStringLiteral("Haltungslänge: – m"));
    lblFehler->clear();
    // A default TAPAufHaltung has bOk false, so uebernehmen refuses until SetDist has found a
    // position.
    fErgebnis = TAPAufHaltung();
}

void TfrmCalcAP::LoadHaltungen(const QStringList& haltungen, const QString& strang, const TKoord& point)
{
    chHaltung->clear();
    chHaltung->addItems(haltungen);
    // findText gives -1 for a Strang that is not in the list, so no pipe is chosen and the point
    // is not placed.
    chHaltung->setCurrentIndex(strang.isEmpty() ? -1 : chHaltung->findText(strang, Qt::MatchExactly));
    if (chHaltung->currentIndex() < 0)
        return;
    LoadHaltungKoords();
    // The point sits on its pipe already: it keeps its place along the pipe and its height.
    const double abstand = AbstandAufHaltung(fKantenList, point.dX, point.dY);
    // When the point gives no distance along the pipe, the upper field keeps its current text.
    if (IsGivenValue(abstand))
        edAbstandOben->setText(FloatToStringPoints(2, abstand));
    SetDist(edAbstandOben);
    // The correction is the point's height minus the height computed there: a point at 100.950
    // over a computed 101.200 gives -0.250, which SetDist then applies.
    if (fErgebnis.bOk && IsGivenValue(fErgebnis.dZ) && IsGivenValue(point.dZ) && !EqualsZero(point.dZ - fErgebnis.dZ)) {
        edHoeheK->setText(FloatToStringPoints(3, point.dZ - fErgebnis.dZ));
        SetDist(edHoeheK);
    }
}

void TfrmCalcAP::LoadHaltungKoords()
{
    const QString name = Haltung();
    if (name.isEmpty()) {
        fKantenList.clear();
    } else if (fKanten) {
        fKantenList = fKanten(name);
    } else {
        // Read as the editor reads edges: the points numbered from the project's coordinates.
        const TXMLNode root = dmXML ? dmXML->Root() : TXMLNode();
        const TXMLNode ata = FindATA(FindATACollective(root), name, ciObjektartKante);
        // Without a project the points are numbered from an empty list; `none` outlives the call
        // that uses it.
        const TKoordArray none;
        fKantenList = ReadGeometriedaten(ata.firstChildElement(QStringLiteral("Geometrie"))
                                             .firstChildElement(QStringLiteral("Geometriedaten")),
                                         dmProjekt ? dmProjekt->arrKoord : none, root)
                          .arrKanten;
    }
    // Each branch ends here, so the grid always shows what fKantenList holds.
    showKanten(fKantenList);
}

void TfrmCalcAP::showKanten(const QList<TKante>& kanten)
{
    sgGeoKanten->clearContents();
    // Three rows per edge and at least one edge: two edges give 6 rows, none gives 3 empty rows.
    sgGeoKanten->setRowCount(std::max<int>(1, int(kanten.size())) * 3);
    for (qsizetype k = 0; k < kanten.size(); ++k) {
        const TKante& kante = kanten.at(k);
        const TKoord* points[3] = {&kante, &kante.uKaEnde, &kante.uKaMitte};
        const char* roles[3] = {"Start", "Ende", "Mitte"};
        for (int p = 0; p < 3; ++p) {
            // Edge k fills rows 3k (start), 3k+1 (end) and 3k+2 (centre).
            const int row = int(3 * k + p);
            const TKoord& pt = *points[p];
            QStringList texts{p == 0 ? QString::number(k + 1) : QString(), QString::fromLatin1(roles[p]), pt.sNummer,
                              cell(pt.dX), cell(pt.dY), cell(pt.dZ), QString(), pt.sPunktattributAbwasser,
                              pt.iLagegenauigkeitsstufe >= 0 ? QString::number(pt.iLagegenauigkeitsstufe) : QString(),
                              pt.iHoehengenauigkeitsstufe >= 0 ? QString::number(pt.iHoehengenauigkeitsstufe) : QString()};
            // Only the end row shows a height difference: end height minus start height of the
            // same edge, e.g. 99.750 − 100.000 gives "-0.250"; the start and centre rows leave it
            // empty.
            if (p == 1)
                texts[6] = IsGivenValue(kante.dZ) && IsGivenValue(pt.dZ) ? FloatToStringPoints(3, pt.dZ - kante.dZ) : QString();
            for (int c = 0; c < 10; ++c)
                sgGeoKanten->setItem(row, c, new QTableWidgetItem(texts.at(c)));
        }
    }
}

void TfrmCalcAP::SetDist(QWidget* source)
{
    // Without coordinates the length is not given: the label shows "–" and neither distance is
    // derived.
    const double laenge = KantenLaenge2D(fKantenList);
    lblLaenge->setText(IsGivenValue(laenge) ? QStringLiteral("Haltungslänge: %1 m").arg(FloatToStringPoints(2, laenge))
                                            : QStringLiteral("Haltungslänge: – m"));
    // A field that holds no number keeps its text, and the other one is not rewritten from it.
    double oben = typed(edAbstandOben);
    // Leaving the lower field counts from the lower manhole: length 42.50 and lower 12.30 give
    // upper 30.20.
    if (source == edAbstandUnten && IsGivenValue(laenge)) {
        oben = laenge - typed(edAbstandUnten);
        if (std::isfinite(oben))
            edAbstandOben->setText(FloatToStringPoints(2, oben));
    } else if (IsGivenValue(laenge) && std::isfinite(oben)) {
        edAbstandUnten->setText(FloatToStringPoints(2, laenge - oben));
    }
    const double h = typed(edHoeheK);
    // Only the correction field the user just left is reformatted to three decimals.
    if (source == edHoeheK && std::isfinite(h))
        edHoeheK->setText(FloatToStringPoints(3, h));
    if (Haltung().isEmpty()) {
        fErgebnis = TAPAufHaltung();
        fErgebnis.sFehler = QStringLiteral("Der AP kann nicht eingerechnet werden: Es ist keine Haltung gewählt.");
    } else {
        // A NaN distance from an unreadable field goes in as is; CalcAPAufHaltung answers it with
        // bOk false and a message.
        fErgebnis = CalcAPAufHaltung(fKantenList, oben, h);
    }
    // Without a result the fields show nothing: an old position must not look like this one.
    edAPX->setText(fErgebnis.bOk ? cell(fErgebnis.dX) : QString());
    edAPY->setText(fErgebnis.bOk ? cell(fErgebnis.dY) : QString());
    edAPZ->setText(fErgebnis.bOk ? cell(fErgebnis.dZ) : QString());
    // The message shown is the result's error text, or, for a result without a height, the note
    // that the point keeps its own.
    QString hint = fErgebnis.sFehler;
    if (fErgebnis.bOk && !IsGivenValue(fErgebnis.dZ))
        hint = QStringLiteral("Die Haltung hat an dieser Stelle keine Höhen; der AP behält seine Höhe.");
    lblFehler->setText(hint);
}

QString TfrmCalcAP::Haltung() const
{
    // Empty while no pipe is chosen, even if the list has entries.
    return chHaltung->currentIndex() < 0 ? QString() : chHaltung->currentText();
}

bool TfrmCalcAP::StrangEintragen() const
{
    return chbStrang->isChecked();
}

void TfrmCalcAP::uebernehmen()
{
    // The fields as typed count, also when the last one was not left.
    SetDist(focusWidget() == edAbstandUnten ? static_cast<QWidget*>(edAbstandUnten) : edAbstandOben);
    if (!fErgebnis.bOk) {
        // The window stays open; the warning repeats the message already shown under the fields.
        MeldungProt0(fErgebnis.sFehler, mtWarnung);
        return;
    }
    accept();
}

bool RunCalcAP(QWidget* parent, TGeoGrids& grids, TIsyFlds* flds, const QStringList& haltungen,
               const TXMLNode& root, const std::function<int(TfrmCalcAP& dlg)>& exec)
{
    TfrmCalcAP dlg(parent);
    // The Strang comes from the Knoten field "Strang", trimmed, and is resolved by GetStrang
    // against the document; without fields it is empty.
    const QString strang =
        GetStrang(root, flds ? flds->GetVal(QStringLiteral("Knoten"), QStringLiteral("Strang")).trimmed() : QString());
    TKoord point = EmptyGeoKoord();
    // Rows are counted from 1, so this reads the first Knoten line; without a Strang the point
    // stays empty and no pipe is preselected.
    if (!strang.isEmpty() && grids.RowCount(ggKnoten) >= 1)
        point = GeoKoord(grids.GridLine(ggKnoten, 1));
    dlg.LoadHaltungen(haltungen, strang, point);
    // Tests pass `exec` to answer the window; otherwise it runs modally.
    const int result = exec ? exec(dlg) : dlg.exec();
    if (result != QDialog::Accepted)
        return false;
    // Geometrie() commits any open cell editor first, so typed values are part of the geometry
    // that is changed.
    TGeometriedaten geo = grids.Geometrie();
    QString error;
    // When ApplyAPAufHaltung fails the grids stay as they were and false is returned.
    if (!ApplyAPAufHaltung(geo, dlg.Ergebnis(), error)) {
        MeldungProt0(error, mtWarnung);
        return false;
    }
    // The changed records go back in through SetGeometrie, which rebuilds all three grids.
    grids.SetGeometrie(geo);
    if (flds) {
        if (dlg.StrangEintragen())
            flds->SetVal(QStringLiteral("Knoten"), QStringLiteral("Strang"), dlg.Haltung());
        // The object is marked changed whether or not the Strang was written.
        flds->SetFldChanged(true);
    }
    Prot0(QStringLiteral("AP auf Haltung %1 eingerechnet: %2 m vom oberen Schacht"),
          {dlg.Haltung(), FloatToStringPoints(2, dlg.Ergebnis().dAbstand)}, esProg);
    return true;
}

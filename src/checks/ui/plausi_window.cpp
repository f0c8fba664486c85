/*
 * The window runs the content checks over the current document, shows each finding as a row of a
 * sortable list, and passes actions back through the callbacks it holds. Pruefen fills fFunde and
 * rebuilds the rows. Each row keeps its finding's index in fFunde under Qt::UserRole in the level
 * column, so SelectRow and SaveCSV can map a row back to its finding however the list is sorted.
 * Showing the window calls Pruefen, while SaveCSV and SelectRow only read what the last Pruefen
 * stored.
 */
#include "checks/ui/plausi_window.h"

#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/win_pos.h"
#include "frame/wait_cursor.h"
#include "model/xml_document.h"
#include "project/projekt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

// The order here is the order of the header labels and of the width table in the constructor;
// colCount sizes that table.
enum TColumn { colStufe, colCode, colObjekt, colArt, colZeile, colMeldung, colCount };

// A row of the list; sorting by any column keeps level, code, object and line as the
// following keys, so "by level" lists the Fehler by code and object.
class TFundItem : public QTreeWidgetItem
{
public:
    // index is the finding's position in fFunde when the rows are built. It is stored rather than
    // the row number because sorting moves rows.
    TFundItem(const TPlausiFund& fund, int index) : fFund(fund)
    {
        setText(colStufe, PlausiStufeText(fund.Stufe));
        setText(colCode, fund.sCode);
        setText(colObjekt, fund.sObjektbezeichnung);
        setText(colArt, fund.sArt);
        // A finding with no file line (0) leaves the cell empty rather than showing 0.
        setText(colZeile, fund.iLine > 0 ? QString::number(fund.iLine) : QString());
        setText(colMeldung, fund.sMeldung);
        setData(colStufe, Qt::UserRole, index);
        setTextAlignment(colZeile, Qt::AlignRight | Qt::AlignVCenter);
        if (fund.Stufe == stFehler)
            setForeground(colStufe, QColor(200, 0, 0));
    }

    // The static_cast relies on every row of the list being a TFundItem, which Pruefen keeps by
    // adding nothing else.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const TPlausiFund& o = static_cast<const TFundItem&>(other).fFund;
        // Without a tree widget the level column's order is used.
        const int column = treeWidget() ? treeWidget()->sortColumn() : colStufe;
        auto key = [column](const TPlausiFund& f) {
            QString first;
            switch (column) {
            case colCode: first = f.sCode; break;
            case colObjekt: first = f.sObjektbezeichnung; break;
            case colArt: first = f.sArt; break;
            // The line is padded to ten digits so that text order equals number order: 9 becomes
            // "0000000009" and sorts before 12 as "0000000012".
            case colZeile: first = QStringLiteral("%1").arg(f.iLine, 10, 10, QLatin1Char('0')); break;
            case colMeldung: first = f.sMeldung; break;
            // For the level column the first key stays empty, so order comes from the level
            // itself; stFehler is 0, so ascending puts Fehler before Hinweise.
            default: break;
            }
            return std::make_tuple(first, int(f.Stufe), f.sCode, f.sObjektbezeichnung, f.iLine, f.sMeldung);
        };
        // Tuples compare key by key: two findings with equal first keys fall back to level, code,
        // object, line and message in that order.
        return key(fFund) < key(o);
    }

private:
    TPlausiFund fFund;
};

} // namespace

TfrmPlausi::TfrmPlausi(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmPlausi"));
    setWindowTitle(QStringLiteral("Plausibilitätsprüfung"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    resize(1000, 560);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    btnPruefen = new QPushButton(QStringLiteral("Prüfen"), this);
    btnPruefen->setObjectName(QStringLiteral("btnPruefen"));
    btnPruefen->setToolTip(QStringLiteral("Den Inhalt der ISYBAU-Datei erneut prüfen"));
    btnCSV = new QPushButton(QStringLiteral("Als CSV speichern"), this);
    btnCSV->setObjectName(QStringLiteral("btnCSV"));
    btnCSV->setToolTip(QStringLiteral("Die Liste der Befunde als CSV-Datei speichern"));
    lblSumme = new QLabel(this);
    lblSumme->setObjectName(QStringLiteral("lblSumme"));
    top->addWidget(btnPruefen);
    top->addWidget(btnCSV);
    top->addSpacing(12);
    top->addWidget(lblSumme, 1);
    layout->addLayout(top);

    lvFunde = new QTreeWidget(this);
    lvFunde->setObjectName(QStringLiteral("lvFunde"));
    lvFunde->setRootIsDecorated(false);
    lvFunde->setUniformRowHeights(true);
    lvFunde->setAlternatingRowColors(true);
    lvFunde->setSelectionMode(QAbstractItemView::SingleSelection);
    lvFunde->setHeaderLabels(
        {QStringLiteral("Stufe"), QStringLiteral("Code"), QStringLiteral("Objekt"), QStringLiteral("Art"),
         QStringLiteral("Zeile"), QStringLiteral("Meldung")});
    lvFunde->setToolTip(QStringLiteral("Doppelklick: Objekt im Baum wählen und im Editor zeigen"));
    // One width per column in TColumn order; the last column stretches with the window.
    const int widths[colCount] = {70, 50, 130, 110, 60, 500};
    for (int c = 0; c < colCount; ++c)
        lvFunde->setColumnWidth(c, widths[c]);
    lvFunde->header()->setStretchLastSection(true);
    lvFunde->setSortingEnabled(true);
    // Sorting is on from the start, by level ascending, so the Fehler stand first.
    lvFunde->sortByColumn(colStufe, Qt::AscendingOrder);
    layout->addWidget(lvFunde, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    btnSchliessen->setObjectName(QStringLiteral("btnSchliessen"));
    bottom->addWidget(btnSchliessen);
    layout->addLayout(bottom);

    connect(btnPruefen, &QPushButton::clicked, this, &TfrmPlausi::Pruefen);
    connect(btnCSV, &QPushButton::clicked, this, [this] { SaveCSV(); });
    connect(btnSchliessen, &QPushButton::clicked, this, &QWidget::close);
    connect(lvFunde, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { SelectRow(lvFunde->indexOfTopLevelItem(item)); });
    LoadWinPos(this);
}

TfrmPlausi::~TfrmPlausi()
{
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

void TfrmPlausi::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each showing runs the checks again, after the base class has handled the event.
    Pruefen();
}

void TfrmPlausi::Pruefen()
{
    {
        // The inner block limits the wait cursor to the checks and the rebuild of the list.
        const TWaitCursor wait;
        // fRoot wins when set, then dmXML's root; without either a null node is passed, which
        // gives no findings.
        const TXMLNode root = fRoot ? fRoot() : (dmXML ? dmXML->Root() : TXMLNode());
        fFunde = RunPlausiChecks(root, fTol ? fTol() : PlausiTolFromEnv());
        // Sorting is off while the rows are replaced; switching it on again sorts the new rows
        // once by the header's current column and order, so a column the user chose stays chosen
        // after a new check.
        lvFunde->setSortingEnabled(false);
        lvFunde->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(fFunde.size());
        for (qsizetype i = 0; i < fFunde.size(); ++i)
            items.append(new TFundItem(fFunde.at(i), int(i)));
        lvFunde->addTopLevelItems(items);
        lvFunde->setSortingEnabled(true);
    }
    // Every finding that is not a Fehler counts as a Hinweis: 5 findings with 2 Fehler show "2
    // Fehler, 3 Hinweise".
    const auto fehler = std::count_if(fFunde.cbegin(), fFunde.cend(), [](const TPlausiFund& f) { return f.Stufe == stFehler; });
    lblSumme->setText(fFunde.isEmpty() ? QStringLiteral("Keine Befunde.")
                                       : QStringLiteral("%1 Fehler, %2 Hinweise").arg(fehler).arg(fFunde.size() - fehler));
    btnCSV->setEnabled(!fFunde.isEmpty());
    // fChecked gets the findings in check order from fFunde, not in the list's sorted order.
    if (fChecked)
        fChecked(fFunde);
}

void TfrmPlausi::SelectRow(int row)
{
    const QTreeWidgetItem* item = lvFunde->topLevelItem(row);
    // topLevelItem gives null for a row outside the list, so a bad row does nothing.
    if (!item)
        return;
    const int index = item->data(colStufe, Qt::UserRole).toInt();
    // Guards against an index that no longer fits fFunde.
    if (index < 0 || index >= fFunde.size())
        return;
    const TPlausiFund& f = fFunde.at(index);
    if (fSelectObject)
        fSelectObject(f.sObjektbezeichnung, f.uKind.iObjektart);
}

bool TfrmPlausi::SaveCSV()
{
    // The list as sorted on the screen.
    QList<TPlausiFund> shown;
    // The rows are walked in their displayed order, so the file follows the sort on screen.
    for (int i = 0; i < lvFunde->topLevelItemCount(); ++i) {
        const int index = lvFunde->topLevelItem(i)->data(colStufe, Qt::UserRole).toInt();
        if (index >= 0 && index < fFunde.size())
            shown.append(fFunde.at(index));
    }
    QString suggestion;
    const QString xml = dmProjekt ? dmProjekt->sXMLFile : QString();
    if (!xml.isEmpty()) {
        const QFileInfo info(xml);
        // completeBaseName drops only the last suffix: Netz.xml gives Netz_Plausi.csv in the same
        // folder.
        suggestion = info.dir().filePath(info.completeBaseName() + QStringLiteral("_Plausi.csv"));
    } else {
        suggestion = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                         .filePath(QStringLiteral("Plausi.csv"));
    }
    // fAskCSVFile replaces the dialog when set; an empty answer, as from Cancel, writes nothing.
    const QString file = fAskCSVFile ? fAskCSVFile(suggestion)
                                     : QFileDialog::getSaveFileName(this, QStringLiteral("Befunde speichern"), suggestion,
                                                                    QStringLiteral("CSV-Dateien (*.csv)"));
    if (file.isEmpty())
        return false;
    QString error;
    if (!WritePlausiCSV(file, shown, error)) {
        MeldungProt0(error, mtFehler);
        return false;
    }
    MeldungProt0(QStringLiteral("%1 Befunde in die Datei %2 geschrieben.")
                     .arg(shown.size())
                     .arg(QDir::toNativeSeparators(file)),
                 mtInformation);
    return true;
}

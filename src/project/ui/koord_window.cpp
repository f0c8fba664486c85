/*
 * Hosts the coordinate grid window: a table view over TKoordGridModel, a row of action buttons, a
 * group of import buttons and a count label. The constructor wires the buttons and registers load
 * and save hooks on the project, so the project can refill the grid or save pending edits.
 * bGridEdited is set by the model's change signals and cleared by loading or saving. SaveToProjekt
 * is the path from grid to project through TakeList, and export, print and import each call it
 * first and stop when it fails. Export writes the grid as CSV in Windows-1252 and reports
 * characters it could not hold; printing lays out the main columns on A4 pages.
 */
#include "project/ui/koord_window.h"

#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/named_button.h"
#include "frame/ui/win_pos.h"
#include "frame/wait_cursor.h"
#include "imports/delimited_rows.h"
#include "imports/ui/koord_import_window.h"
#include "print/ui/mm_print_dialog.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QStringEncoder>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The editor of a grid cell. When the program's decimal separator is the point, the numeric
// keypad's decimal key types a point even where the keyboard layout makes it a comma.
class TKoordCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Installs this delegate as the filter of each new editor; the const_cast is needed because
    // createEditor is const while installEventFilter takes a non-const object.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            editor->installEventFilter(const_cast<TKoordCellDelegate*>(this));
        return editor;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            auto* edit = qobject_cast<QLineEdit*>(watched);
            // Fires only for a line edit, a key from the keypad that typed a comma, and a program
            // set to the point separator: a point is inserted and the key is swallowed, so "12,5"
            // typed on the keypad gives "12.5". Every other key goes on to the base filter.
            if (edit && (key->modifiers() & Qt::KeypadModifier) && key->text() == QLatin1String(",") &&
                FormatSettings().DecimalSeparator == QLatin1Char('.')) {
                edit->insert(QStringLiteral("."));
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }
};

} // namespace

TfrmKoord::TfrmKoord(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmKoord"));
    setWindowTitle(QStringLiteral("VORNA ISYBAU Koordinaten"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    resize(1100, 650);
    // The clock is a member so the export's file name, built from it, can be given another time
    // source.
    fClock = [] { return QDateTime::currentDateTime(); };

    fModel = new TKoordGridModel(this);
    sgKoord = new QTableView(this);
    sgKoord->setObjectName(QStringLiteral("sgKoord"));
    sgKoord->setModel(fModel);
    sgKoord->setItemDelegate(new TKoordCellDelegate(sgKoord));
    sgKoord->verticalHeader()->hide(); // the row index is column 0, as the export has it
    sgKoord->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgKoord->verticalHeader()->setDefaultSectionSize(19);
    sgKoord->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < kcCount; ++c)
        sgKoord->setColumnWidth(c, KoordColWidth(c));
    sgKoord->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key starts editing the current cell, not just a double click or the edit key.
    sgKoord->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    sgKoord->setWordWrap(false);
    // The window watches the view's keys in eventFilter for Escape, new rows and the space bar.
    sgKoord->installEventFilter(this);
    sgKoord->setContextMenuPolicy(Qt::CustomContextMenu);
    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    // The context menu sets or clears "Alle" on every row that holds data.
    pmGrid->addAction(QStringLiteral("\"Alle\" aktivieren"), this, [this] { fModel->SetAllFlag(true); });
    pmGrid->addAction(QStringLiteral("\"Alle\" deaktivieren"), this, [this] { fModel->SetAllFlag(false); });
    connect(sgKoord, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmGrid->popup(sgKoord->viewport()->mapToGlobal(pos)); });
    // The label follows edits through CountChanged and reloads through modelReset.
    connect(fModel, &TKoordGridModel::CountChanged, this, &TfrmKoord::updateCount);
    connect(fModel, &QAbstractItemModel::modelReset, this, &TfrmKoord::updateCount);

    btnClose = NamedButton(this, "btnClose", QStringLiteral("Schliessen"),
                           QStringLiteral("Koordinaten-Fenster schliessen"));
    btnSpeichern = NamedButton(this, "btnSpeichern", QStringLiteral("Speichern"),
                               QStringLiteral("Koordinaten speichern"));
    btnAbbrechen = NamedButton(this, "btnAbbrechen", QStringLiteral("Abbrechen"),
                               QStringLiteral("Änderungen verwerfen"));
    btnZeileLoeschen = NamedButton(this, "btnZeileLoeschen", QStringLiteral("Zeile löschen"), QString());
    btnAlleLoeschen = NamedButton(this, "btnAlleLoeschen", QStringLiteral("Alle löschen"), QString());
    btnPunktCodes = NamedButton(this, "btnPunktCodes", QStringLiteral("Punktcodes zuordnen"),
                                QStringLiteral("Punktcodes vom Import zuordnen"));
    btnDrucken = NamedButton(this, "btnDrucken", QStringLiteral("Drucken"),
                             QStringLiteral("Koordinatenliste ausdrucken"));
    btnExport = NamedButton(this, "btnExport", QStringLiteral("Export"),
                            QStringLiteral("Koordinatenliste als csv-Datei exportieren"));
    btnTextImport =
        NamedButton(this, "btnTextImport", QStringLiteral("Textdatei einlesen"),
                    QStringLiteral("Koordinaten aus einer Textdatei mit festen Spalten einlesen"));
    btnCSVImport = NamedButton(this, "btnCSVImport", QStringLiteral("CSV-Datei einlesen"),
                               QStringLiteral("Koordinaten aus einer CSV-Datei einlesen"));
    btnXMLImport = NamedButton(this, "btnXMLImport", QStringLiteral("ISYBAU-XML einlesen"),
                               QStringLiteral("Die Geometriepunkte einer ISYBAU-XML-Datei einlesen"));
    btnLandXMLImport = NamedButton(this, "btnLandXMLImport", QStringLiteral("Landmark-XML einlesen"),
                                   QStringLiteral("Die Punkte einer LandXML-Datei einlesen"));
    btnGSIImport =
        NamedButton(this, "btnGSIImport", QStringLiteral("Leica-GSI einlesen"),
                    QStringLiteral("Die Punkte einer Leica-GSI-Datei (GSI-8 oder GSI-16) einlesen"));
    lblAnzahl = new QLabel(QStringLiteral("???"), this);
    lblAnzahl->setObjectName(QStringLiteral("lblAnzahl"));

    auto* top = new QHBoxLayout;
    for (QPushButton* b : {btnClose, btnSpeichern, btnAbbrechen, btnZeileLoeschen, btnAlleLoeschen,
                           btnPunktCodes, btnDrucken, btnExport})
        top->addWidget(b);
    top->addStretch(1);
    auto* imports = new QGroupBox(QStringLiteral("Datei importieren"), this);
    imports->setObjectName(QStringLiteral("gbImport"));
    auto* importLayout = new QVBoxLayout(imports);
    for (QPushButton* b : {btnTextImport, btnCSVImport, btnXMLImport, btnLandXMLImport, btnGSIImport})
        importLayout->addWidget(b);
    importLayout->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(sgKoord, 1);
    middle->addWidget(imports);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Anzahl:"), this));
    bottom->addWidget(lblAnzahl);
    bottom->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnSpeichern, &QPushButton::clicked, this, [this] { SaveToProjekt(); });
    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmKoord::Abbrechen);
    connect(btnZeileLoeschen, &QPushButton::clicked, this, &TfrmKoord::KoordDelete);
    connect(btnAlleLoeschen, &QPushButton::clicked, this, [this] { KoordDeleteAll(true); });
    connect(btnPunktCodes, &QPushButton::clicked, this, &TfrmKoord::SetPunktCodes);
    connect(btnDrucken, &QPushButton::clicked, this, &TfrmKoord::PrintKoord);
    connect(btnExport, &QPushButton::clicked, this, [this] { ExportCSVKoord(); });
    connect(btnTextImport, &QPushButton::clicked, this, [this] { ShowImport(kfFixed); });
    connect(btnCSVImport, &QPushButton::clicked, this, [this] { ShowImport(kfCSV); });
    connect(btnXMLImport, &QPushButton::clicked, this, [this] { ShowImport(kfISYBAU); });
    connect(btnLandXMLImport, &QPushButton::clicked, this, [this] { ShowImport(kfLandXML); });
    connect(btnGSIImport, &QPushButton::clicked, this, [this] { ShowImport(kfGSI); });
    // The model's flags keep check cells from being edited by typing, so this click and the space
    // bar in eventFilter are how they change; a read-only grid ignores the click.
    connect(sgKoord, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // A click anywhere in a check-box cell toggles it.
        if (IsKoordCheckColumn(index.column()) && !fModel->bReadOnly)
            fModel->ToggleCheck(index.row(), index.column());
    });

    fTextImport = new TfrmKoordImport(this);
    // One sub-window per file format, created once with this window as parent; fixed-column text
    // has its own window type, kept in fTextImport.
    for (TKoordFormat f : {kfCSV, kfISYBAU, kfLandXML, kfGSI})
        fDateiImport[f] = new TfrmKoordDateiImport(f, this);

    // Any change of cells or rows marks the grid edited; a reset does not, and LoadKoordToGrid
    // clears the mark after its reset anyway.
    const auto edited = [this] { bGridEdited = true; };
    connect(fModel, &QAbstractItemModel::dataChanged, this, edited);
    connect(fModel, &QAbstractItemModel::rowsInserted, this, edited);
    connect(fModel, &QAbstractItemModel::rowsRemoved, this, edited);
    if (dmProjekt) {
        dmProjekt->uHooks.LoadKoordToGrid = [this] { LoadKoordToGrid(); };
        // The save hook succeeds without saving when nothing was edited, and otherwise returns
        // whether the grid could be saved.
        dmProjekt->uHooks.SaveKoordGrid = [this] { return !bGridEdited || SaveToProjekt(); };
    }
    LoadWinPos(this);
}

TfrmKoord::~TfrmKoord()
{
    if (dmProjekt) {
        // The hooks are cleared so the project no longer calls into this window once it is gone.
        dmProjekt->uHooks.LoadKoordToGrid = nullptr;
        dmProjekt->uHooks.SaveKoordGrid = nullptr;
    }
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

TfrmKoordDateiImport* TfrmKoord::DateiImport(TKoordFormat format) const
{
    // Fixed-column text has no entry here; it uses the separate text import window.
    return format == kfFixed ? nullptr : fDateiImport[format];
}

void TfrmKoord::showEvent(QShowEvent* event)
{
    // The position is reloaded and the count refreshed each time the window is shown.
    LoadWinPos(this);
    updateCount();
    QWidget::showEvent(event);
}

void TfrmKoord::closeEvent(QCloseEvent* event)
{
    SaveWinPos(this);
    QWidget::closeEvent(event);
}

bool TfrmKoord::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sgKoord && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = sgKoord->currentIndex();
        // lastRow: the current cell is in the final row, which is normally the empty one.
        const bool lastRow = current.isValid() && current.row() == fModel->rowCount() - 1;
        if (key->key() == Qt::Key_Escape) {
            // Escape discards all edits: the grid is reloaded from the project and the window
            // closes.
            Abbrechen();
            return true;
        }
        if (lastRow &&
            (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Down, Return or Enter on the last row adds a new empty row and moves to the same
            // column in it, so entry goes on without the mouse; the key is consumed.
            fModel->AppendRow();
            sgKoord->setCurrentIndex(fModel->index(current.row() + 1, current.column()));
            return true;
        }
        if (key->key() == Qt::Key_Space && IsKoordCheckColumn(current.column())) {
            // Space toggles a check cell instead of starting an editor.
            fModel->ToggleCheck(current.row(), current.column());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmKoord::updateCount()
{
    // Only rows with a number are counted, so the empty row and cleared rows are left out.
    lblAnzahl->setText(QString::number(fModel->NumberedRows()));
}

void TfrmKoord::selectCell(int row, int column)
{
    const QModelIndex index = fModel->index(row, column);
    // Used to point at the cell TakeList named; scrolling brings it into view in a long list.
    sgKoord->setCurrentIndex(index);
    sgKoord->scrollTo(index);
}

void TfrmKoord::LoadKoordToGrid()
{
    if (!dmProjekt)
        return;
    // The project's list is sorted first, so the grid shows it in sorted order.
    dmProjekt->SortKoord();
    fModel->SetKoords(dmProjekt->arrKoord);
    bGridEdited = false;
}

bool TfrmKoord::SaveToProjekt()
{
    // A call that arrives while a save is running returns false at once; the flag is cleared on
    // both exits below.
    if (!dmProjekt || bInSaveToProjekt)
        return false;
    bInSaveToProjekt = true;
    TKoordArray list;
    TKoordGridError error;
    const bool ok = fModel->TakeList(list, error);
    if (!ok) {
        // On failure the project's list keeps its old contents, and the offending cell is selected
        // before the reason is shown.
        selectCell(error.iRow, error.iColumn);
        MeldungProt0(error.sText, mtFehler);
        bInSaveToProjekt = false;
        return false;
    }
    // Once the project holds the new list, the plan is repainted if a painter is hooked,
    // ReLoadATAs runs and the project is marked unsaved.
    dmProjekt->arrKoord = std::move(list);
    bGridEdited = false;
    Prot0(QStringLiteral("Koordinaten gespeichert: %d"), {int(dmProjekt->arrKoord.size())}, esProg);
    if (dmProjekt->uHooks.PaintPlan)
        dmProjekt->uHooks.PaintPlan();
    dmProjekt->ReLoadATAs();
    dmProjekt->SetSaved(false);
    bInSaveToProjekt = false;
    return true;
}

void TfrmKoord::Abbrechen()
{
    // Reloading throws away unsaved grid edits before the window closes.
    LoadKoordToGrid();
    close();
}

void TfrmKoord::KoordDelete()
{
    const QModelIndex current = sgKoord->currentIndex();
    // There is nothing to delete without a selection or on an empty row.
    if (!current.isValid() || fModel->IsEmptyRow(current.row()))
        return;
    const QString nummer = fModel->CellText(current.row(), kcNummer);
    if (Meldung(QStringLiteral("Koordinate %1 löschen").arg(nummer), mtFrage, mbYesNo) != mrYes)
        return;
    Prot0(QStringLiteral("Koordinate %s gelöscht"), {nummer}, esProg);
    // The row is emptied, not removed; the next save drops it.
    fModel->ClearRow(current.row());
}

void TfrmKoord::KoordDeleteAll(bool ask)
{
    // Nothing to clear when no row has a number and only the one empty row exists; cleared rows
    // still count as rows, so such a grid is reset.
    if (fModel->NumberedRows() == 0 && fModel->rowCount() <= 1)
        return;
    // With ask false the question is skipped.
    if (ask && Meldung(QStringLiteral("Alle Koordinate löschen"), mtFrage, mbYesNo) != mrYes)
        return;
    Prot0(QStringLiteral("Alle Koordinaten gelöscht"), esProg);
    fModel->ClearAll();
}

void TfrmKoord::SetPunktCodes()
{
    if (!Para)
        return;
    int count = 0;
    {
        // The wait cursor is scoped so it is gone before the message appears.
        TWaitCursor wait;
        // The codes are built from the settings on every call.
        count = fModel->AssignPunktCodes(TPunktCodes::FromPara(*Para));
    }
    MeldeProt0(QStringLiteral("Die Punktcodes von %d Koordinaten wurden neu gesetzt"), {count});
}

QStringList TfrmKoord::KoordCSVLines() const
{
    // Every field, the last one too, is followed by ';'. The first line holds the headers, then
    // one line follows per grid row, including the index column and empty rows; two points give
    // four lines: headers, two points and the trailing empty row.
    QStringList lines;
    QString header;
    for (int c = 0; c < kcCount; ++c)
        header += DelimitedField(KoordColHeader(c)) + QLatin1Char(';');
    lines << header;
    const int rows = fModel->rowCount();
    for (int r = 0; r < rows; ++r) {
        QString line;
        for (int c = 0; c < kcCount; ++c)
            line += DelimitedField(fModel->CellText(r, c)) + QLatin1Char(';');
        lines << line;
    }
    return lines;
}

namespace {

// The text in the export's character set, Windows-1252 (Latin-1 where Qt was built without
// it); `complete` is false when a character has no place there. (The encoder is not moved:
// Qt's ICU encoders lose their error count when they are.)
QByteArray toWindows1252(const QString& text, bool& complete)
{
    QStringEncoder encoder("windows-1252");
    // Falls back to Latin-1 when no Windows-1252 codec is available.
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringConverter::Latin1);
    const QByteArray bytes = encoder.encode(text);
    complete = !encoder.hasError();
    return bytes;
}

bool fitsWindows1252(const QString& text)
{
    bool complete = false;
    toWindows1252(text, complete);
    return complete;
}

// The characters of a text that Windows-1252 cannot hold, each once, in their order and with
// their code (the log is written in Windows-1252 as well), e.g. "Ł (U+0141), Ő (U+0150)".
QString unwritableChars(const QString& text)
{
    QStringList found;
    // The whole text is tested first, so the per-character scan runs only for lines that lose
    // something.
    if (fitsWindows1252(text))
        return QString();
    // Works on code points, so a character outside the basic plane is one entry, not two surrogate
    // halves.
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        // The code is hexadecimal, upper case and padded to at least four digits: 0x141 gives
        // "0141".
        const QString named =
            QStringLiteral("%1 (U+%2)")
                .arg(one, QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        // Each character is listed once, in the order it first appears.
        if (!found.contains(named) && !fitsWindows1252(one))
            found << named;
    }
    return found.join(QStringLiteral(", "));
}

} // namespace

QString TfrmKoord::ExportCSVKoord()
{
    // A grid that cannot be saved exports nothing; the empty string tells the caller no file was
    // written.
    if (!SaveToProjekt())
        return QString();
    TWaitCursor wait;
    const QString folder = Para ? Para->sActProjektPath : QString();
    // The project folder is created if missing; no folder, or a failed create, stops the export.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        MeldungProt0(
            QStringLiteral("Die Koordinatenliste kann nicht exportiert werden: der Projektordner \"%1\" "
                           "fehlt und kann nicht angelegt werden.")
                .arg(folder),
            mtFehler);
        return QString();
    }
    // One file per export, named by the clock's time down to the second.
    const QString file = QDir(folder).filePath(fClock().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")) +
                                               QStringLiteral(".csv"));
    // The file stays in Windows-1252, which the programs reading it expect; a line with a
    // character that has no place there is named, so the export never claims to be complete.
    const QStringList lines = KoordCSVLines();
    bool complete = true;
    // CRLF goes between lines and after the last one.
    const QByteArray bytes =
        toWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), complete);
    QStringList lost;
    for (int i = 0; !complete && i < lines.size(); ++i) {
        const QString chars = unwritableChars(lines.at(i));
        if (!chars.isEmpty())
            lost << QStringLiteral("Zeile %1: %2").arg(i + 1).arg(chars);
    }
    QSaveFile out(file);
    // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
    // commit leaves no half-written export.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        MeldungProt0(QStringLiteral("Die Koordinatenliste konnte nicht nach %1 exportiert werden: %2")
                         .arg(file, out.errorString()),
                     mtFehler);
        return QString();
    }
    if (lost.isEmpty()) {
        MeldeProt0(QStringLiteral("Die Liste wurde exportiert in %s"), {file});
        return file;
    }
    const QString head =
        QStringLiteral(
            "Die Liste wurde exportiert in %1, aber %2 Zeilen enthalten Zeichen, die der Zeichensatz "
            "Windows-1252 nicht kennt; sie stehen in der Datei als Ersatzzeichen:\n")
            .arg(file)
            .arg(lost.size());
    Prot0(head + lost.join(QLatin1Char('\n')), esProg); // every line in the log, the first few on screen
    // At most ten lines go into the message box, with an ellipsis when there are more; the path is
    // still returned, as the file was written.
    constexpr int shown = 10;
    QString text = head + lost.mid(0, shown).join(QLatin1Char('\n'));
    if (lost.size() > shown)
        text += QStringLiteral("\n…");
    Meldung(text, mtWarnung);
    return file;
}

void TfrmKoord::printJob(TMMPrinter& p)
{
    // All output of the job goes to the same target z.
    constexpr int z = ciZielDrucker;
    const QString font = QStringLiteral("ARIAL");
    const QString projekt = dmProjekt ? dmProjekt->uForm.edPROJEKT : QString();
    const QString xmlFile = dmProjekt ? dmProjekt->sXMLFile : QString();
    const QString datum = DateToString(Now());
    // A thin line across the remaining width at the current height.
    auto rule = [&] { p.LineAbs(0, p.PosY, p.RestBreiteMM(), p.PosY, 0.2, 0, psSolid, z); };
    // Starts a page: it loads the paper and prints date and page number at the right, the two
    // centred titles, project and file, and the column headings at the x positions the rows use.
    auto header = [&] {
        p.LoadPaper(QString(), z);
        p.PosY = p.AktPageMinMM();
        p.TextXY(p.RestBreiteMM(), p.PosY + 6, QStringLiteral("%1 Seite %2").arg(datum).arg(p.AktSeite()),
                 font, 10, 0, 0, taRight, 0, z);
        p.PosY += 1;
        rule();
        p.PosY += 2;
        p.TextXY(p.RestBreiteMM() / 2, ciVertTwoLines, QStringLiteral("ISYBAU Kanalstammdaten"), font, 14,
                 fsBold, 0, taCenter, 0, z);
        p.TextXY(p.RestBreiteMM() / 2, ciVertTwoLines, QStringLiteral("Koordinatenliste"), font, 14, fsBold,
                 0, taCenter, 0, z);
        p.PosY += 3;
        p.TextXY(0, ciVertTwoLines, QStringLiteral("Projekt: ") + projekt, font, 10, 0, 0, taLeft, 0, z);
        p.PosY += 1;
        p.TextXY(0, ciVertNextLine, QStringLiteral("Projektdatei: ") + xmlFile, font, 10, 0, 0, taLeft, 0, z);
        p.PosY += 3;
        p.TextXY(0, ciVertTwoLines, QStringLiteral("Nr. ISY"), font, 10, 0, 0, taLeft, 0, z);
        p.TextXY(35, ciVertSameLine, QStringLiteral("Nr. Imp"), font, 10, 0, 0, taLeft, 0, z);
        p.TextXY(90, ciVertSameLine, QStringLiteral("Rechtswert"), font, 10, 0, 0, taRight, 0, z);
        p.TextXY(120, ciVertSameLine, QStringLiteral("Hochwert"), font, 10, 0, 0, taRight, 0, z);
        p.TextXY(140, ciVertSameLine, QStringLiteral("Höhe"), font, 10, 0, 0, taRight, 0, z);
        p.TextXY(150, ciVertSameLine, QStringLiteral("Code"), font, 10, 0, 0, taLeft, 0, z);
        p.PosY += 1;
        rule();
        p.PosY += 1;
    };
    header();
    const int rows = fModel->rowCount();
    // Every grid row is printed, empty rows too, as blank lines.
    for (int r = 0; r < rows; ++r) {
        p.TextXY(0, ciVertLineAndHalf, fModel->CellText(r, kcNummer), font, 10, 0, 0, taLeft, 0, z);
        p.TextXY(35, ciVertSameLine, fModel->CellText(r, kcNummerImp), font, 10, 0, 0, taLeft, 0, z);
        p.TextXY(90, ciVertSameLine, fModel->CellText(r, kcX), font, 10, 0, 0, taRight, 0, z);
        p.TextXY(120, ciVertSameLine, fModel->CellText(r, kcY), font, 10, 0, 0, taRight, 0, z);
        p.TextXY(140, ciVertSameLine, fModel->CellText(r, kcZ), font, 10, 0, 0, taRight, 0, z);
        p.TextXY(150, ciVertSameLine, fModel->CellText(r, kcCode), font, 10, 0, 0, taLeft, 0, z);
        // A new page starts only when less than 5 is left and another row follows, so no page ends
        // on a bare header.
        if (p.RestOnPage() < 5 && r + 1 < rows) {
            p.SetAktSeite(p.AktSeite() + 1);
            header();
        }
    }
}

void TfrmKoord::setupPrinter()
{
    // A4 portrait with 20 margins on every side; new pages must be allowed for printJob's page
    // breaks.
    fPrinter.PapierBreiteMM = 210;
    fPrinter.PapierHoeheMM = 297;
    fPrinter.RandLinksMM = fPrinter.RandObenMM = fPrinter.RandRechtsMM = fPrinter.RandUntenMM = 20;
    fPrinter.NewPageAllowed = true;
    fPrinter.PrintTitle = QStringLiteral("VORNA Druck");
}

bool TfrmKoord::PrintKoordTo(TMMDevice& device)
{
    // Prints straight to a device, without a dialog and without saving the grid first.
    setupPrinter();
    return fPrinter.PrintJob(device, [this](TMMPrinter& p) { printJob(p); });
}

void TfrmKoord::PrintKoord()
{
    // Printing saves first, like export and import, and stops when the grid cannot be saved.
    if (!SaveToProjekt())
        return;
    setupPrinter();
    const TMMPrintJob job = [this](TMMPrinter& p) { printJob(p); };
    // fPrintDialog, when set, takes the place of the print dialog.
    if (fPrintDialog)
        fPrintDialog(fPrinter, job);
    else
        TfrmMMDruck::Execute(fPrinter, job, this);
}

void TfrmKoord::ShowImport(TKoordFormat format)
{
    if (!SaveToProjekt())
        return;
    // kfFixed uses the text import window; every other format uses its own file import window from
    // the constructor.
    QWidget* w = format == kfFixed ? static_cast<QWidget*>(fTextImport) : fDateiImport[format];
    // Showing, raising and activating also brings forward a window that is already open.
    w->show();
    w->raise();
    w->activateWindow();
}

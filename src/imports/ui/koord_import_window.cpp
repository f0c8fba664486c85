/*
 * Builds the two coordinate import windows and the import run they share. TfrmKoordImport reads
 * fixed-column text: thirteen pairs of spin boxes hold each field's first and last character,
 * Cols() turns them into a TKoordCol through the member pointers in caFields, and TKoordColMarker
 * paints those ranges over the preview. TfrmKoordDateiImport handles CSV, XML and GSI formats: it
 * parses the file once to fill a preview grid and a log, and for CSV it keeps column numbers
 * unique and stores them in the ini file. Both windows end in RunKoordImport, which saves the
 * coordinate grid, imports into the project's list, refreshes the views and shows the report.
 */
#include "imports/ui/koord_import_window.h"

#include "frame/environment.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/named_button.h"
#include "frame/ui/win_pos.h"
#include "frame/wait_cursor.h"
#include "imports/delimited_rows.h"
#include "project/projekt.h"
#include "project/ui/koord_grid_model.h"
#include "settings/para.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSyntaxHighlighter>
#include <QTableView>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// The preview shows the start of a file; the import always reads all of it from disk.
constexpr int ciPreviewLines = 5000;

// The project's coordinate folder is used when it is set. Otherwise the folder from the settings
// is used, and an empty string when neither exists.
QString koordDir()
{
    if (dmProjekt && !dmProjekt->uData.sKorPath.isEmpty())
        return dmProjekt->uData.sKorPath;
    return Para ? Para->sKoordPath : QString();
}

// Any whitespace separator, such as a blank thousands separator, is shown as the label "(keiner)"
// instead of an invisible character.
QString separatorText(QChar c)
{
    return c.isSpace() ? QStringLiteral("(keiner)") : QString(c);
}

// The text of a file for the preview: its first lines, and whether a line holds a tab.
QString previewText(const QStringList& lines, bool& tabs)
{
    tabs = false;
    QStringList shown;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        tabs = tabs || lines.at(i).contains(QLatin1Char('\t'));
        if (i < ciPreviewLines)
            shown.append(lines.at(i));
    }
    // A file of 5200 lines shows its first 5000 and a closing line counting the 200 that were left
    // out.
    if (lines.size() > ciPreviewLines)
        shown.append(QStringLiteral("... (%1 weitere Zeilen, die beim Import gelesen werden)")
                         .arg(lines.size() - ciPreviewLines));
    return shown.join(QLatin1Char('\n'));
}

// One field of the fixed-column layout: its label, member pointers to the TKoordCol slots holding
// its first and last position, and its marker colour.
struct TFieldDef
{
    const char* sLabel;
    int TKoordCol::*pFirst;
    int TKoordCol::*pLast;
    QColor cColor;
};

// Index i matches seFirst[i] and seLast[i], the grid row, and the loops to 13 in Cols and SetCols.
// An entry added here needs those counts changed too.
const TFieldDef caFields[13] = {
    {"Nummer", &TKoordCol::iNr1Org, &TKoordCol::iNr2Org, QColor(0, 255, 0)},
    {"Punktcode", &TKoordCol::iPC1, &TKoordCol::iPC2, QColor(255, 0, 255)},
    {"Bemerkung", &TKoordCol::iBem1, &TKoordCol::iBem2, QColor(0, 128, 128)},
    {"X Rechtswert", &TKoordCol::iX1, &TKoordCol::iX2, QColor(255, 0, 0)},
    {"Y Hochwert", &TKoordCol::iY1, &TKoordCol::iY2, QColor(0, 128, 0)},
    {"Z Höhe", &TKoordCol::iZ1, &TKoordCol::iZ2, QColor(0, 255, 255)},
    {"Folgeschacht", &TKoordCol::iNrFSch1, &TKoordCol::iNrFSch2, QColor(128, 0, 128)},
    {"Ein- oder Auslauf ", &TKoordCol::iKSTyp1, &TKoordCol::iKSTyp2, QColor(128, 0, 0)},
    {"Schachttiefe", &TKoordCol::iST1, &TKoordCol::iST2, QColor(128, 128, 0)},
    {"Material Schacht", &TKoordCol::iSM1, &TKoordCol::iSM2, QColor(255, 255, 0)},
    {"DM Schacht", &TKoordCol::iSD1, &TKoordCol::iSD2, QColor(166, 202, 240)},
    {"Material Haltung", &TKoordCol::iHM1, &TKoordCol::iHM2, QColor(128, 128, 128)},
    {"DM Haltung", &TKoordCol::iHD1, &TKoordCol::iHD2, QColor(255, 251, 240)},
};

// Both tables are indexed directly by TKoordFormat in the TfrmKoordDateiImport constructor, so
// their order must follow that enum's values.
const char* const caDateiImportNames[] = {"frmKoordImport", "frmKoordCSVImport", "frmKoordXMLImport",
                                          "frmKoordLandXMLImport", "frmKoordGSIImport"};
const char* const caDateiImportCaptions[] = {
    "Koordinaten importieren", "Koordinaten importieren aus CSV-Datei", "Koordinaten importieren",
    "Koordinaten importieren vom LandXML-Format", "Koordinaten importieren aus Leica-GSI-Datei"};

// Marks the project unsaved, runs the grid reload and plan repaint hooks only when they are set,
// and then calls ReLoadKoord.
void refreshAfterImport()
{
    if (!dmProjekt)
        return;
    dmProjekt->SetSaved(false);
    if (dmProjekt->uHooks.LoadKoordToGrid)
        dmProjekt->uHooks.LoadKoordToGrid();
    if (dmProjekt->uHooks.PaintPlan)
        dmProjekt->uHooks.PaintPlan();
    dmProjekt->ReLoadKoord();
}

} // namespace

// Paints each field's columns in its colour behind the preview text.
class TKoordColMarker : public QSyntaxHighlighter
{
public:
    explicit TKoordColMarker(QTextDocument* doc) : QSyntaxHighlighter(doc) {}
    // The layout to paint. Callers assign it and call rehighlight themselves, because the
    // highlighter does not watch the spin boxes.
    TKoordCol uCols;

protected:
    // Positions are 1-based and inclusive: first 5 and last 9 on a 20-character line colour
    // indices 4 to 8, which is five characters. A range is skipped when it is unset (first below
    // 1), reversed, or starts past the line's end. A range running past the end is cut at the
    // line's length.
    void highlightBlock(const QString& text) override
    {
        for (const TFieldDef& f : caFields) {
            const int first = uCols.*f.pFirst;
            const int last = uCols.*f.pLast;
            if (first < 1 || last < first || first > text.size())
                continue;
            QTextCharFormat format;
            QColor c = f.cColor;
            // An alpha of 110 out of 255 lets the text show through the colour.
            c.setAlpha(110);
            format.setBackground(c);
            setFormat(first - 1, qMin(last, int(text.size())) - first + 1, format);
        }
    }
};

TKoordImportOutcome RunKoordImport(const QString& file, TKoordFormat format, const TKoordReadOptions& options,
                                   bool overwrite, bool deleteExisting)
{
    // Left default-constructed and returned as is when there is no project or the grid refuses to
    // save.
    TKoordImportOutcome o;
    // What the user typed into the coordinate grid goes into the list first: the import
    // refills the grid from the list.
    if (!dmProjekt || (dmProjekt->uHooks.SaveKoordGrid && !dmProjekt->uHooks.SaveKoordGrid()))
        return o;
    {
        // The wait cursor lives only for this block, so it is gone before the message box below
        // appears.
        TWaitCursor wait;
        o = ImportKoordFile(file, format, options, dmProjekt->arrKoord, overwrite, deleteExisting);
        // Views refresh only when the list may have changed: points were inserted or changed, or
        // emptying the list was requested.
        if (o.merge.iInserted + o.merge.iChanged > 0 || deleteExisting)
            refreshAfterImport();
    }
    // A read failure shows the report as an error. A file that yielded neither points nor problems
    // gets its own notice. Otherwise the report is shown as information or warning depending on
    // bSuccess.
    if (o.read.bFileError) {
        Meldung(o.report.sText, mtFehler);
    } else if (o.read.arrKoord.isEmpty() && o.read.problems.isEmpty()) {
        Meldung(QStringLiteral("Es wurden keine Koordinaten eingelesen"), mtInformation);
    } else {
        Meldung(o.report.sText, o.report.bSuccess ? mtInformation : mtWarnung);
    }
    return o;
}

// ---- both windows ----------------------------------------------------------------------------

TfrmKoordImportBase::TfrmKoordImportBase(const QString& name, const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    setWindowTitle(title);
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    resize(1000, 700);
    btnOpen = NamedButton(this, "btnOpen", QStringLiteral("Datei öffnen"),
                          QStringLiteral("Koordinatendatei öffnen, um die Formatdefinitionen herauszulesen"));
    btnImport = NamedButton(this, "btnImport", QStringLiteral("Importieren"),
                            QStringLiteral("Koordinaten importieren"));
    btnClose = NamedButton(this, "btnClose", QStringLiteral("Schliessen"));
    chbOverWriteKoord = new QCheckBox(QStringLiteral("Vorhandene Punkte überschreiben"), this);
    chbOverWriteKoord->setObjectName(QStringLiteral("chbOverWriteKoord"));
    // Closing goes through QWidget::close, so each subclass's closeEvent runs its saving steps.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

TfrmKoordImportBase::~TfrmKoordImportBase()
{
    // The window position is saved here as well as in the subclasses' closeEvent.
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

void TfrmKoordImportBase::finishLayout(QLayout* buttons, QLayout* middle)
{
    auto* status = new QHBoxLayout;
    // Three labels hold the caret row, the caret column and the file name. Only the file label
    // (index 2) takes the stretch, so a long path gets the spare width.
    for (int i = 0; i < 3; ++i) {
        lblStatus[i] = new QLabel(this);
        lblStatus[i]->setObjectName(QStringLiteral("lblStatus%1").arg(i));
        status->addWidget(lblStatus[i], i == 2 ? 1 : 0);
    }
    // Creating the layout with this as parent installs it on the window, so subclasses call this
    // once, after their button row and middle are built.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(middle, 1);
    layout->addLayout(status);
}

void TfrmKoordImportBase::showCaret(const QPlainTextEdit* view)
{
    const QTextCursor c = view->textCursor();
    // Row and column are shown 1-based: a caret at block 0, position 0 reads as Koordinate 1,
    // Spalte 1. This matches the numbering of the column spin boxes and the ruler.
    lblStatus[0]->setText(
        QStringLiteral("Koordinate: %1 von %2").arg(c.blockNumber() + 1).arg(view->blockCount()));
    lblStatus[1]->setText(QStringLiteral("Spalte: %1").arg(c.positionInBlock() + 1));
}

QString TfrmKoordImportBase::askFile(const QString& title, const QString& filter)
{
    // When fFileDialog is set, it answers instead of a real dialog. Both paths start in
    // koordDir().
    return fFileDialog ? fFileDialog(title, koordDir(), filter)
                       : QFileDialog::getOpenFileName(this, title, koordDir(), filter);
}

bool TfrmKoordImportBase::showPreview(const QByteArray& bytes, QPlainTextEdit* view)
{
    bool tabs = false;
    // The raw bytes are turned into lines by DecodeTextLines before the preview is built. The
    // caret is then put at the start of the text.
    view->setPlainText(previewText(DecodeTextLines(bytes), tabs));
    view->moveCursor(QTextCursor::Start);
    return tabs;
}

bool TfrmKoordImportBase::fileChosen() const
{
    if (!sFile.isEmpty())
        return true;
    Meldung(QStringLiteral("Es wurde keine Koordinatendatei geladen"), mtInformation);
    return false;
}

void TfrmKoordImportBase::showEvent(QShowEvent* event)
{
    // Every show clears the caret texts. Only the file name is put back, and only when one is set.
    LoadWinPos(this);
    for (QLabel* l : lblStatus)
        l->clear();
    if (!sFile.isEmpty())
        lblStatus[2]->setText(sFile);
    QWidget::showEvent(event);
}

// ---- fixed columns ---------------------------------------------------------------------------

TfrmKoordImport::TfrmKoordImport(QWidget* parent)
    : TfrmKoordImportBase(QStringLiteral("frmKoordImport"), QStringLiteral("Koordinaten importieren"), parent)
{
    // The fixed-width font is used for both the ruler and the preview, so character position n
    // lines up under ruler column n.
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    btnDemo = NamedButton(this, "btnDemo", QStringLiteral("Demospalten laden"),
                          QStringLiteral("Spalten aus Demoprojekt laden"));
    btnPunktCodes = NamedButton(this, "btnPunktCodes", QStringLiteral("Punktcodes festlegen"),
                                QStringLiteral("Transformationstabelle der Punktcodes definieren"));

    auto* cols = new QGroupBox(QStringLiteral("Spaltenzuordnung (erste und letzte Stelle)"), this);
    auto* grid = new QGridLayout(cols);
    for (int i = 0; i < 13; ++i) {
        auto* label = new QLabel(QString::fromUtf8(caFields[i].sLabel), cols);
        QPalette pal = label->palette();
        label->setAutoFillBackground(true);
        pal.setColor(QPalette::Window, caFields[i].cColor.lighter(130));
        label->setPalette(pal);
        seFirst[i] = new QSpinBox(cols);
        seLast[i] = new QSpinBox(cols);
        seFirst[i]->setObjectName(QStringLiteral("seFirst%1").arg(i));
        seLast[i]->setObjectName(QStringLiteral("seLast%1").arg(i));
        // The range is 0 to 999. A value of 0 leaves the field unset, which the marker skips
        // because first is below 1.
        for (QSpinBox* s : {seFirst[i], seLast[i]})
            s->setRange(0, 999);
        grid->addWidget(label, i, 0);
        grid->addWidget(seFirst[i], i, 1);
        grid->addWidget(seLast[i], i, 2);
        // Raising first above last drags last along: first 12 with last 10 sets last to 12. That
        // setValue re-enters the last box's slot, which finds the pair in order and only repaints.
        connect(seFirst[i], &QSpinBox::valueChanged, this, [this, i](int v) {
            if (v > seLast[i]->value())
                seLast[i]->setValue(v);
            fMarker->uCols = Cols();
            fMarker->rehighlight();
        });
        // Mirror of the rule above: lowering last below first pulls first down to the same value,
        // so the pair never inverts.
        connect(seLast[i], &QSpinBox::valueChanged, this, [this, i](int v) {
            if (v < seFirst[i]->value())
                seFirst[i]->setValue(v);
            fMarker->uCols = Cols();
            fMarker->rehighlight();
        });
    }
    lblSeparators = new QLabel(this);
    lblSeparators->setObjectName(QStringLiteral("lblSeparators"));
    auto* note = new QLabel(
        QStringLiteral("Hinweis: Im Demoprojekt sollte die Spaltenzuordnung nicht geändert werden. "
                       "Legen Sie dazu bitte ein neues Projekt an!"),
        this);
    note->setWordWrap(true);

    lblRuler = new QLabel(this);
    lblRuler->setObjectName(QStringLiteral("lblRuler"));
    lblRuler->setFont(mono);
    QString tens, ones;
    // The two-line ruler covers 100 characters. The upper line prints a tens digit only at
    // multiples of ten (10 shows 1, 100 shows 0). The lower line prints every position's last
    // digit.
    for (int i = 1; i <= 100; ++i) {
        tens += i % 10 == 0 ? QString::number((i / 10) % 10) : QStringLiteral(" ");
        ones += QString::number(i % 10);
    }
    lblRuler->setText(tens + QLatin1Char('\n') + ones);
    mKoord = new QPlainTextEdit(this);
    mKoord->setObjectName(QStringLiteral("mKoord"));
    mKoord->setReadOnly(true);
    // Without wrapping, each file line stays one block, so column positions match the ruler and
    // block numbers match line numbers in the status row.
    mKoord->setLineWrapMode(QPlainTextEdit::NoWrap);
    mKoord->setFont(mono);
    // The highlighter recolours when the document's text changes. Column changes must call
    // rehighlight explicitly, as the spin box slots and SetCols do.
    fMarker = new TKoordColMarker(mKoord->document());
    lblTabs = new QLabel(
        QStringLiteral("Achtung in der Koordinatendatei wurden Tabs statt Leerezeichen gefunden. Dies kann "
                       "zu Spaltenverschiebungen führen. Bitte ersetzen Sie die Tabs vor dem Einlesen durch "
                       "Leerzeichen!"),
        this);
    lblTabs->setObjectName(QStringLiteral("lblTabs"));
    lblTabs->setStyleSheet(QStringLiteral("color: red"));
    lblTabs->setWordWrap(true);
    // Hidden until LoadKoordFile loads a file containing a tab.
    lblTabs->hide();
    connect(mKoord, &QPlainTextEdit::cursorPositionChanged, this, [this] { showCaret(mKoord); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnOpen, btnImport, btnDemo, btnPunktCodes})
        buttons->addWidget(b);
    buttons->addWidget(chbOverWriteKoord);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* left = new QVBoxLayout;
    left->addWidget(cols);
    left->addWidget(lblSeparators);
    left->addWidget(note);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(lblTabs);
    right->addWidget(lblRuler);
    right->addWidget(mKoord, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addLayout(right, 1);
    finishLayout(buttons, middle);

    connect(btnOpen, &QPushButton::clicked, this, &TfrmKoordImport::OpenKoordFile);
    connect(btnImport, &QPushButton::clicked, this, &TfrmKoordImport::ImportKoordFile);
    connect(btnDemo, &QPushButton::clicked, this, &TfrmKoordImport::LoadDemoCols);
    connect(btnPunktCodes, &QPushButton::clicked, this, &TfrmKoordImport::showPunktCodes);

    // The stored layout fills the spin boxes here, and showEvent loads it again on every show.
    if (Para)
        SetCols(Para->uKoordCol);
    LoadWinPos(this);
}

TKoordCol TfrmKoordImport::Cols() const
{
    // Each spin box value is written into the TKoordCol member named by caFields[i], so field i
    // always lands in the slots listed for it.
    TKoordCol c;
    for (int i = 0; i < 13; ++i) {
        c.*caFields[i].pFirst = seFirst[i]->value();
        c.*caFields[i].pLast = seLast[i]->value();
    }
    return c;
}

void TfrmKoordImport::SetCols(const TKoordCol& cols)
{
    for (int i = 0; i < 13; ++i) {
        // Signals are blocked so the stored values go in unchanged, with no first/last coupling
        // adjusting either one, and the marker repaints only once below.
        const QSignalBlocker b1(seFirst[i]);
        const QSignalBlocker b2(seLast[i]);
        seFirst[i]->setValue(cols.*caFields[i].pFirst);
        seLast[i]->setValue(cols.*caFields[i].pLast);
    }
    fMarker->uCols = Cols();
    fMarker->rehighlight();
}

bool TfrmKoordImport::ChkColChange() const
{
    // Uses TKoordCol's operator==. Without settings, this reports no change, so nothing is offered
    // for saving.
    return Para && !(Cols() == Para->uKoordCol);
}

void TfrmKoordImport::SaveCols()
{
    if (!Para)
        return;
    Para->uKoordCol = Cols();
    Para->SaveKoordCol();
    Prot0(QStringLiteral("Spaltenzuordnung der Koordinatendatei gespeichert"), esProg);
}

void TfrmKoordImport::LoadDemoCols()
{
    if (Meldung(QStringLiteral("Soll die Demospaltenzuordnung wirklich geladen werden?"), mtFrage, mbYesNo) !=
        mrYes)
        return;
    Prot0(QStringLiteral("Demospaltenzuordnung geladen"), esProg);
    // Only the spin boxes change here. The settings keep the old layout until SaveCols runs,
    // either from the close prompt or silently before an import.
    SetCols(KoordColDemo());
}

void TfrmKoordImport::showEvent(QShowEvent* event)
{
    if (Para) {
        // Unsaved edits from an earlier showing are replaced by the stored layout each time the
        // window is shown.
        SetCols(Para->uKoordCol);
        lblSeparators->setText(
            QStringLiteral("Dezimalseparator: %1    Tausenderseparator: %2")
                .arg(separatorText(Para->sKoordDecSeparator), separatorText(Para->sKoordThSeparator)));
    }
    TfrmKoordImportBase::showEvent(event);
}

void TfrmKoordImport::closeEvent(QCloseEvent* event)
{
    // The prompt appears only when the layout differs from the settings. Answering no keeps the
    // settings, and the next show loads them over the edits.
    if (ChkColChange() &&
        Meldung(QStringLiteral(
                    "Die Spaltenzuordnung wurde verändert. Soll diese Einstellung gespeichert werden?"),
                mtFrage, mbYesNo) == mrYes)
        SaveCols();
    SaveWinPos(this);
    QWidget::closeEvent(event);
}

void TfrmKoordImport::showPunktCodes()
{
    if (!Para)
        return;
    const TPunktCodes codes = TPunktCodes::FromPara(*Para);
    // The table needs pcCount entries in TKind order, because k is cast straight to TKind below.
    static const char* const labels[TPunktCodes::pcCount] = {
        "Schachtdeckel", "Schachtsohle", "Anschlusspunkt", "Bauwerk",
        "Haltung",       "Leitung",      "Rinne",          "Gerinne"};
    QStringList text{QStringLiteral("Punktcodes (in den Einstellungen zu ändern):")};
    for (int k = 0; k < TPunktCodes::pcCount; ++k)
        text.append(QStringLiteral("%1: %2").arg(
            QString::fromUtf8(labels[k]), codes.List(TPunktCodes::TKind(k)).join(QStringLiteral("; "))));
    Meldung(text.join(QLatin1Char('\n')), mtInformation);
}

void TfrmKoordImport::OpenKoordFile()
{
    const QString file = askFile(QStringLiteral("Koordinatendatei laden"),
                                 QStringLiteral("Koordinatendatei (*.kor);;Alle Dateien (*)"));
    if (!file.isEmpty())
        LoadKoordFile(file);
}

bool TfrmKoordImport::LoadKoordFile(const QString& file)
{
    QFile f(file);
    // On failure, the previous preview, sFile and status row stay as they were.
    if (!f.open(QIODevice::ReadOnly)) {
        MeldungProt0(QStringLiteral("Die Koordinatendatei %1 kann nicht gelesen werden: %2")
                         .arg(file, f.errorString()),
                     mtFehler);
        return false;
    }
    // showPreview's tab result shows or hides the warning for each newly loaded file.
    lblTabs->setVisible(showPreview(f.readAll(), mKoord));
    sFile = file;
    lblStatus[2]->setText(file);
    Prot0(QStringLiteral("LoadKoordFile %s"), {file}, esProg);
    return true;
}

void TfrmKoordImport::ImportKoordFile()
{
    if (!fileChosen() || !Para)
        return;
    // A changed layout is saved without a prompt before the import, so the settings match the
    // columns just used.
    if (ChkColChange())
        SaveCols();
    TKoordReadOptions options = TKoordReadOptions::FromSettings(*Para, nullptr);
    // Every reading option comes from the settings except the fixed columns, which are taken from
    // the screen.
    options.uFixed.uCols = Cols();
    // This window never asks to empty the list first, so deleteExisting is always false.
    RunKoordImport(sFile, kfFixed, options, chbOverWriteKoord->isChecked(), false);
}

// ---- whole files -----------------------------------------------------------------------------

TfrmKoordDateiImport::TfrmKoordDateiImport(TKoordFormat format, QWidget* parent)
    : TfrmKoordImportBase(QLatin1String(caDateiImportNames[format]),
                          QString::fromUtf8(caDateiImportCaptions[format]), parent),
      fFormat(format)
{
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    auto* options = new QGroupBox(QStringLiteral("Einleseoptionen"), this);
    auto* optionsLayout = new QGridLayout(options);
    chbDeleteExist = new QCheckBox(QStringLiteral("vorhandene Koordinaten löschen"), options);
    chbDeleteExist->setObjectName(QStringLiteral("chbDeleteExist"));
    chbDeleteExist->setToolTip(QStringLiteral("Die Koordinatenliste des Projekts vor dem Import leeren"));
    // The shared overwrite box is placed into this window's options group, next to the delete
    // option.
    optionsLayout->addWidget(chbOverWriteKoord, 0, 0, 1, 3);
    optionsLayout->addWidget(chbDeleteExist, 1, 0, 1, 3);
    // The CSV controls exist only for kfCSV. For other formats, seFields stays empty and edCSVSep
    // and chbIgnore1 stay null, so every method using them checks fFormat first.
    if (format == kfCSV)
        buildCSVControls(optionsLayout);

    mXML = new QPlainTextEdit(this);
    mXML->setObjectName(QStringLiteral("mXML"));
    mXML->setReadOnly(true);
    mXML->setLineWrapMode(QPlainTextEdit::NoWrap);
    mXML->setFont(mono);
    mTest = new QPlainTextEdit(this);
    mTest->setObjectName(QStringLiteral("mTest"));
    mTest->setReadOnly(true);
    fPreview = new TKoordGridModel(this);
    // The grid shows what would be taken and cannot be edited.
    fPreview->bReadOnly = true;
    sgKoord = new QTableView(this);
    sgKoord->setObjectName(QStringLiteral("sgKoord"));
    sgKoord->setModel(fPreview);
    sgKoord->verticalHeader()->hide();
    sgKoord->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgKoord->verticalHeader()->setDefaultSectionSize(19);
    // Column widths come from KoordColWidth for each of the kcCount columns.
    for (int c = 0; c < kcCount; ++c)
        sgKoord->setColumnWidth(c, KoordColWidth(c));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnImport);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* left = new QVBoxLayout;
    left->addWidget(options);
    left->addWidget(new QLabel(QStringLiteral("Log"), this));
    left->addWidget(mTest, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(format == kfISYBAU || format == kfLandXML ? QStringLiteral("XML-Datei")
                                                                          : QStringLiteral("Datei"),
                                this));
    right->addWidget(mXML, 1);
    right->addWidget(new QLabel(QStringLiteral("Koordinatenliste aus \"Punkten\""), this));
    right->addWidget(sgKoord, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addLayout(right, 1);
    finishLayout(buttons, middle);

    connect(btnOpen, &QPushButton::clicked, this, &TfrmKoordDateiImport::OpenFile);
    connect(btnImport, &QPushButton::clicked, this, &TfrmKoordDateiImport::ImportFile);
    connect(mXML, &QPlainTextEdit::cursorPositionChanged, this, [this] { showCaret(mXML); });
    // loadCSVOptions returns at once for formats other than CSV.
    loadCSVOptions();
    LoadWinPos(this);
}

void TfrmKoordDateiImport::buildCSVControls(QGridLayout* grid)
{
    const QList<TKoordCSVOptions::TField>& fields = TKoordCSVOptions::Fields();
    auto* hint = new QLabel(QStringLiteral("Spaltennummer, 0 = Spalte nicht vorhanden"), this);
    grid->addWidget(hint, 2, 0, 1, 3);
    for (int i = 0; i < fields.size(); ++i) {
        auto* spin = new QSpinBox(this);
        spin->setObjectName(QStringLiteral("se%1").arg(QLatin1String(fields.at(i).sKey)));
        spin->setRange(0, 999);
        grid->addWidget(new QLabel(QString::fromUtf8(fields.at(i).sLabel), this), 3 + i, 0);
        grid->addWidget(spin, 3 + i, 1);
        seFields.append(spin);
        // fPrevious holds one entry per spin box, in the same order, starting at 0.
        fPrevious.append(0);
        // Every change goes to fieldChanged, which keeps the column numbers unique.
        connect(spin, &QSpinBox::valueChanged, this, [this, i] { fieldChanged(i); });
    }
    const int row = 3 + int(fields.size());
    edCSVSep = new QComboBox(this);
    edCSVSep->setObjectName(QStringLiteral("edCSVSep"));
    edCSVSep->setEditable(true);
    edCSVSep->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("TAB")});
    edCSVSep->setToolTip(QStringLiteral("CSV-Trenner, Standard ist das ;"));
    connect(edCSVSep, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // A separator text that trims to empty falls back to ";", except a single tab character,
        // which is kept. So a typed blank becomes ";", but a pasted tab stays.
        if (text.trimmed().isEmpty() && text != QLatin1String("\t"))
            edCSVSep->setEditText(QStringLiteral(";"));
    });
    grid->addWidget(new QLabel(QStringLiteral("CSV-Separator"), this), row, 0);
    grid->addWidget(edCSVSep, row, 1);
    chbIgnore1 = new QCheckBox(QStringLiteral("Zeile 1 ignorieren"), this);
    chbIgnore1->setObjectName(QStringLiteral("chbIgnore1"));
    grid->addWidget(chbIgnore1, row + 1, 0, 1, 2);
    btnDemo = NamedButton(this, "btnDemo", QStringLiteral("Demospalten laden"),
                          QStringLiteral("Spalten aus Demoprojekt laden"));
    grid->addWidget(btnDemo, row + 2, 0, 1, 2);
    connect(btnDemo, &QPushButton::clicked, this, &TfrmKoordDateiImport::LoadDemoCols);
}

// Swap example: with A=2 and B=5, setting A to 5 gives B A's previous value 2, ending with A=5 and
// B=2. A value of 0 means unused and may repeat. The swap's setValue is signal-blocked so it does
// not re-enter here. Afterwards, fPrevious is refreshed from all boxes.
void TfrmKoordDateiImport::fieldChanged(int index)
{
    // During bulk loads no swap is made, so loaded numbers go in as stored, even while one box
    // briefly repeats a number a later box still holds.
    if (bLoading)
        return;
    QSpinBox* changed = seFields.at(index);
    const int value = changed->value();
    // Field numbers stay unique: the one that held the new number takes the old one.
    if (value > 0)
        for (int j = 0; j < seFields.size(); ++j)
            if (j != index && seFields.at(j)->value() == value) {
                const QSignalBlocker block(seFields.at(j));
                seFields.at(j)->setValue(fPrevious.at(index));
            }
    for (int j = 0; j < seFields.size(); ++j)
        fPrevious[j] = seFields.at(j)->value();
}

void TfrmKoordDateiImport::loadCSVOptions()
{
    if (fFormat != kfCSV)
        return;
    TKoordCSVOptions o;
    // Without an environment or ini file, the default-constructed options are shown.
    if (Env && Env->fIniFile)
        o = TKoordCSVOptions::FromIni(*Env->fIniFile);
    bLoading = true;
    const QList<TKoordCSVOptions::TField>& fields = TKoordCSVOptions::Fields();
    for (int i = 0; i < fields.size(); ++i) {
        seFields.at(i)->setValue(o.*fields.at(i).pField);
        fPrevious[i] = seFields.at(i)->value();
    }
    // A tab separator is shown as the word TAB. Options converts the text back through
    // DelimiterFromText.
    edCSVSep->setEditText(o.cSep == QLatin1Char('\t') ? QStringLiteral("TAB") : QString(o.cSep));
    bLoading = false;
}

void TfrmKoordDateiImport::LoadDemoCols()
{
    if (Meldung(QStringLiteral("Soll die CSV-Demospaltenzuordnung wirklich geladen werden?"), mtFrage,
                mbYesNo) != mrYes)
        return;
    Prot0(QStringLiteral("CSV-Demospaltenzuordnung geladen"), esProg);
    // The demo columns are the default-constructed options. The separator and the "Zeile 1
    // ignorieren" box are left untouched.
    const TKoordCSVOptions defaults;
    bLoading = true;
    const QList<TKoordCSVOptions::TField>& fields = TKoordCSVOptions::Fields();
    for (int i = 0; i < fields.size(); ++i) {
        seFields.at(i)->setValue(defaults.*fields.at(i).pField);
        fPrevious[i] = seFields.at(i)->value();
    }
    bLoading = false;
}

TKoordReadOptions TfrmKoordDateiImport::Options() const
{
    TKoordReadOptions o;
    if (Para)
        o = TKoordReadOptions::FromSettings(*Para, nullptr); // the CSV assignment is the one on screen
    if (fFormat == kfCSV) {
        const QList<TKoordCSVOptions::TField>& fields = TKoordCSVOptions::Fields();
        for (int i = 0; i < fields.size(); ++i)
            o.uCSV.*fields.at(i).pField = seFields.at(i)->value();
        // Any text DelimiterFromText cannot turn into a character, which it signals with a null
        // QChar, falls back to ";".
        const QChar sep = DelimiterFromText(edCSVSep->currentText());
        o.uCSV.cSep = sep.isNull() ? QLatin1Char(';') : sep;
        o.uCSV.bIgnore1 = chbIgnore1->isChecked();
    }
    return o;
}

void TfrmKoordDateiImport::SaveCSVOptions() const
{
    saveCSVOptions(Options());
}

void TfrmKoordDateiImport::saveCSVOptions(const TKoordReadOptions& options) const
{
    // Nothing is written for other formats or when there is no ini file.
    if (fFormat == kfCSV && Env && Env->fIniFile)
        options.uCSV.WriteIni(*Env->fIniFile);
}

void TfrmKoordDateiImport::showEvent(QShowEvent* event)
{
    // Each show reloads the CSV assignment from the ini file, which closeEvent and ImportFile
    // write.
    loadCSVOptions();
    TfrmKoordImportBase::showEvent(event);
}

void TfrmKoordDateiImport::closeEvent(QCloseEvent* event)
{
    // Closing stores the CSV assignment without asking, unlike the fixed-column window, which
    // prompts first.
    SaveCSVOptions();
    SaveWinPos(this);
    QWidget::closeEvent(event);
}

void TfrmKoordDateiImport::OpenFile()
{
    QString title = QStringLiteral("Koordinatendatei laden");
    QString filter = QStringLiteral("XML-Datei (*.xml);;Alle Dateien (*)");
    // The XML title and filter are the defaults. CSV changes both, and GSI changes only the
    // filter.
    if (fFormat == kfCSV) {
        title = QStringLiteral("CSV-Datei laden");
        filter = QStringLiteral("CSV-Datei (*.csv);;Alle Dateien (*)");
    } else if (fFormat == kfGSI) {
        filter = QStringLiteral("GSI-Datei (*.gsi);;Alle Dateien (*)");
    }
    const QString file = askFile(title, filter);
    if (!file.isEmpty())
        ReadFile(file);
}

bool TfrmKoordDateiImport::ReadFile(const QString& file)
{
    TWaitCursor wait;
    // sFile and the status row are set before the file is opened, so a file that fails to open
    // still becomes the shown file, with its preview text and grid cleared.
    sFile = file;
    lblStatus[2]->setText(file);
    mTest->clear();
    mTest->appendPlainText(QStringLiteral("Lese Datei : %1").arg(file));
    Prot0(QStringLiteral("LoadKoordFile %s"), {file}, esProg);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        mXML->clear();
        fPreview->SetKoords(TKoordArray());
        mTest->appendPlainText(
            QStringLiteral("Die Datei kann nicht gelesen werden: %1").arg(f.errorString()));
        return false;
    }
    const QByteArray bytes = f.readAll();
    // The tab result is not used here. The same bytes are then parsed with the options currently
    // on screen, so the grid shows what those settings would take.
    showPreview(bytes, mXML);
    const TKoordReadResult r = ReadKoordBytes(bytes, fFormat, Options());
    if (r.bFileError)
        mTest->appendPlainText(r.sFileError);
    for (const QString& line : r.slLog)
        mTest->appendPlainText(line);
    mTest->appendPlainText(QStringLiteral("Punkte : %1").arg(r.arrKoord.size()));
    for (const TKoordProblem& p : r.problems)
        mTest->appendPlainText(p.iLine > 0 ? QStringLiteral("Zeile %1: %2").arg(p.iLine).arg(p.sText)
                                           : p.sText);
    for (const QString& note : r.slNotes)
        mTest->appendPlainText(note);
    fPreview->SetKoords(r.arrKoord);
    return !r.bFileError;
}

void TfrmKoordDateiImport::ImportFile()
{
    if (!fileChosen())
        return;
    // The options are read once and used both for saving and for the import, so the ini file and
    // the import see the same values.
    const TKoordReadOptions options = Options();
    saveCSVOptions(options);
    RunKoordImport(sFile, fFormat, options, chbOverWriteKoord->isChecked(), chbDeleteExist->isChecked());
}

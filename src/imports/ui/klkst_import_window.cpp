/*
 * Runs the "Isybau K-LK-ST Import" dialog. The constructor builds the file rows, the option boxes,
 * the counters, the hints, one read-only tab per file and the log. browse and LoadFile read a file
 * into fLines and its tab, and a one-second timer enables each import button. ImportPage runs
 * uReader over one page's stored lines, shows the reader's counts, then passes the header and the
 * records to the main frame through KLKSTHeaderToFrame and KLKSTTransfer and writes the summary
 * into the log. uReader and fLines persist for the window's life; showEvent clears only the edits
 * and the log.
 */
#include "imports/ui/klkst_import_window.h"

#include "editor/main_window.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/win_pos.h"
#include "project/projekt.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Indexed by page (0 K, 1 LK, 2 ST), the same index as edImport, btnImport, mView and fLines. The
// letters build the object names (edImportK, btnImportLK, mST) and the button and dialog captions.
const char* const csPageNames[3] = {"K", "LK", "ST"};

} // namespace

// fMain may be null; ImportPage then still reads and counts but transfers nothing.
TfrmKLKSTImport::TfrmKLKSTImport(TfrmMain* main, QWidget* parent) : QDialog(parent), fMain(main)
{
    setObjectName(QStringLiteral("frmKLKSTImport"));
    setWindowTitle(QStringLiteral("Isybau K-LK-ST Import"));
    setModal(true);
    resize(900, 720);
    auto* layout = new QVBoxLayout(this);

    // Top: close button, file rows, options, counters, hints.
    auto* top = new QHBoxLayout;
    auto* btnClose = new QPushButton(QStringLiteral("Schließen"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setToolTip(QStringLiteral("Koordinaten-Fenster schliessen"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    top->addWidget(btnClose, 0, Qt::AlignTop);

    auto* files = new QGridLayout;
    static const char* const captions[3] = {"Datei Typ K", "Datei Typ LK", "Datei Typ ST"};
    // Each lambda captures `page` by value, so each row's edit, browse button and import button
    // act on their own index.
    for (int page = 0; page < 3; ++page) {
        files->addWidget(new QLabel(QString::fromUtf8(captions[page]), this), page, 0);
        edImport[page] = new QLineEdit(this);
        edImport[page]->setObjectName(QStringLiteral("edImport%1").arg(QLatin1String(csPageNames[page])));
        // editingFinished fires on Enter or focus loss, so a typed path is loaded (or logged as
        // missing) without pressing the browse button.
        connect(edImport[page], &QLineEdit::editingFinished, this, [this, page] { LoadFile(page); });
        files->addWidget(edImport[page], page, 1);
        auto* browseButton = new QToolButton(this);
        browseButton->setText(QStringLiteral("…"));
        connect(browseButton, &QToolButton::clicked, this, [this, page] { browse(page); });
        files->addWidget(browseButton, page, 2);
        btnImport[page] = new QPushButton(QStringLiteral("Import %1").arg(QLatin1String(csPageNames[page])), this);
        btnImport[page]->setObjectName(QStringLiteral("btnImport%1").arg(QLatin1String(csPageNames[page])));
        btnImport[page]->setEnabled(false);
        connect(btnImport[page], &QPushButton::clicked, this, [this, page] { ImportPage(page); });
        files->addWidget(btnImport[page], page, 3);
    }
    top->addLayout(files, 1);

    auto* options = new QGroupBox(QStringLiteral("Einleseoptionen"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    chbOverwriteAll = new QCheckBox(QStringLiteral("Vorhandene Daten überschreiben"), options);
    chbOverwriteAll->setObjectName(QStringLiteral("chbOverwriteAll"));
    // Only the starting state; ImportPage reads the box at each run, and a run may tick it.
    chbOverwriteAll->setChecked(true);
    chbNoCheckATA = new QCheckBox(QStringLiteral("Feldprüfungen ignorieren"), options);
    chbNoCheckATA->setObjectName(QStringLiteral("chbNoCheckATA"));
    chbNoCheckATA->setChecked(true);
    optionsLayout->addWidget(chbOverwriteAll);
    optionsLayout->addWidget(chbNoCheckATA);
    top->addWidget(options, 0, Qt::AlignTop);
    layout->addLayout(top);

    auto* counts = new QHBoxLayout;
    auto* imported = new QGroupBox(QStringLiteral("Importiert wurden"), this);
    auto* importedGrid = new QGridLayout(imported);
    // Returns the value label named `name`; it shows "-" until the first showCounts.
    auto counter = [](QGridLayout* grid, QWidget* owner, int row, const QString& caption, const QString& name) {
        grid->addWidget(new QLabel(caption, owner), row, 0);
        auto* label = new QLabel(QStringLiteral("-"), owner);
        label->setObjectName(name);
        grid->addWidget(label, row, 1);
        return label;
    };
    lblRecAB = counter(importedGrid, imported, 0, QStringLiteral("Record A / B"), QStringLiteral("lblRecAB"));
    lblSchachtCnt = counter(importedGrid, imported, 1, QStringLiteral("Schächte"), QStringLiteral("lblSchachtCnt"));
    lblHaltCnt = counter(importedGrid, imported, 2, QStringLiteral("Haltungen"), QStringLiteral("lblHaltCnt"));
    lblTeilEinzugCnt = counter(importedGrid, imported, 3, QStringLiteral("Teileinzugsgebietsdaten"),
                               QStringLiteral("lblTeilEinzugCnt"));
    lblAPCnt = counter(importedGrid, imported, 4, QStringLiteral("Leitungsstammdaten Anschlußpunkte"),
                       QStringLiteral("lblAPCnt"));
    lblALCnt = counter(importedGrid, imported, 5, QStringLiteral("Leitungsstammdaten"), QStringLiteral("lblALCnt"));
    counts->addWidget(imported);
    auto* sonder = new QGroupBox(QStringLiteral("Sonderbauwerke"), this);
    auto* sonderGrid = new QGridLayout(sonder);
    static const char* const types[8] = {"Typ 1 Speichereinrichtungen", "Typ 2 Trenn- und Aufbereitungsanlagen",
                                         "Typ 3 Kläranlagen",           "Typ 4 Einleitungsstellen",
                                         "Typ 5 Pumpen",                "Typ 6 Wehre und Überläufe",
                                         "Typ 7 Drosseln und Düker",    "Typ 8 Schieber"};
    // Label t shows c.iST[t], the count of type t+1, so the caption order must match the reader's
    // array order.
    for (int t = 0; t < 8; ++t)
        lblSTCnt[t] = counter(sonderGrid, sonder, t, QString::fromUtf8(types[t]), QStringLiteral("lblST%1Cnt").arg(t + 1));
    counts->addWidget(sonder);

    auto* hints = new QVBoxLayout;
    // Each hint is a wrapping label; `red` only changes its colour.
    auto addHint = [this, hints](const QString& text, bool red = false) {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        if (red)
            label->setStyleSheet(QStringLiteral("color: red;"));
        hints->addWidget(label);
    };
    addHint(QStringLiteral("Bitte beachten Sie: Die Übernahme der Daten ist nicht 1:1 möglich, da sich die Felder im "
                           "ISYBAU L-LK-ST-Format erheblich vom ISYBAU XML unterscheiden!"));
    addHint(QStringLiteral("Hinweise"));
    addHint(QStringLiteral("Das Format K LK ST von 1996 / 2001 ist nicht 100 % kompatibel zum XML-Format. Es müssen "
                           "alle Records nach dem Einlesen nochmals gesichtet werden und eventuell angepasst werden!"));
    addHint(QStringLiteral("Insbesondere gilt das für die Felder"), true);
    addHint(QStringLiteral("Schachtiefe\nSchachtfunktion\nPunktattribute\nSohlHoeheZulauf\nSohlHoeheAblauf\n"
                           "KnotenZulaufTyp\nKnotenAblaufTyp"));
    hints->addStretch();
    counts->addLayout(hints, 1);
    layout->addLayout(counts);

    // Middle: the three files; bottom: the log.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    // Tab index equals page index, which lets LoadFile switch to the loaded file with
    // setCurrentIndex(page).
    pcFiles = new QTabWidget(splitter);
    static const char* const pages[3] = {"K-Datei", "LK-Datei", "ST-Datei"};
    for (int page = 0; page < 3; ++page) {
        mView[page] = new QPlainTextEdit(pcFiles);
        mView[page]->setObjectName(QStringLiteral("m%1").arg(QLatin1String(csPageNames[page])));
        mView[page]->setReadOnly(true);
        mView[page]->setLineWrapMode(QPlainTextEdit::NoWrap);
        mView[page]->setFont(QFont(QStringLiteral("Monospace")));
        pcFiles->addTab(mView[page], QString::fromUtf8(pages[page]));
    }
    auto* log = new QGroupBox(QStringLiteral("Log"), splitter);
    auto* logLayout = new QVBoxLayout(log);
    mProt = new QPlainTextEdit(log);
    mProt->setObjectName(QStringLiteral("mProt"));
    mProt->setReadOnly(true);
    logLayout->addWidget(mProt);
    layout->addWidget(splitter, 1);
    lblStatus = new QLabel(this);
    layout->addWidget(lblStatus);

    // Lines the reader reports go straight into the log view; unlike MyProt0, they are not also
    // written to the program log.
    uReader.fProt = [this](const QString& text) { mProt->appendPlainText(text); };

    // The buttons are polled once a second instead of following each edit, so clearing an edit
    // disables its button up to a second later; LoadFile calls TimerTick itself so a load takes
    // effect at once.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmKLKSTImport::TimerTick);
    Timer1->start();

    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    LoadWinPos(this);
    pcFiles->setCurrentIndex(0);
}

TfrmKLKSTImport::~TfrmKLKSTImport()
{
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

void TfrmKLKSTImport::Execute()
{
    exec();
}

void TfrmKLKSTImport::showEvent(QShowEvent* event)
{
    // Runs on every show: the edits and the log start empty, but the views, fLines and the
    // reader's lists stay, and with empty edits TimerTick keeps every import button disabled until
    // a file is named again.
    LoadWinPos(this);
    for (QLineEdit* edit : edImport)
        edit->clear();
    mProt->clear();
    QDialog::showEvent(event);
}

void TfrmKLKSTImport::closeEvent(QCloseEvent* event)
{
    SaveWinPos(this);
    QDialog::closeEvent(event);
}

void TfrmKLKSTImport::MyProt0(const QString& text)
{
    Prot0(text, esProg);
    mProt->appendPlainText(text);
}

void TfrmKLKSTImport::browse(int page)
{
    // The dialog starts in the folder of the project's XML file, or with no folder when there is
    // no project.
    const QString dir = dmProjekt ? QFileInfo(dmProjekt->sXMLFile).path() : QString();
    // A set fFileDialog replaces the system dialog.
    const QString file = fFileDialog ? fFileDialog(dir)
                                     : QFileDialog::getOpenFileName(this, QStringLiteral("Datei Typ %1").arg(
                                                                              QLatin1String(csPageNames[page])),
                                                                    dir);
    // Cancelling leaves the edit, the view and fLines as they were.
    if (file.isEmpty())
        return;
    edImport[page]->setText(file);
    LoadFile(page);
}

void TfrmKLKSTImport::LoadFile(int page)
{
    const QString name = edImport[page]->text().trimmed();
    QFile file(name);
    // The isFile check turns a folder name into the same "nicht gefunden" log line as a missing
    // file; fLines and the view keep the previous file.
    if (name.isEmpty() || !QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly)) {
        MyProt0(QStringLiteral("Import: Datei %1 nicht gefunden!").arg(name));
        return;
    }
    // fLines keeps the lines exactly as KLKSTLines split the bytes; the view only displays them
    // joined with '\n', and runs never read back from it.
    fLines[page] = KLKSTLines(file.readAll());
    mView[page]->setPlainText(fLines[page].join(QLatin1Char('\n')));
    pcFiles->setCurrentIndex(page);
    // Enables this page's button at once instead of waiting for the next tick.
    TimerTick();
}

void TfrmKLKSTImport::TimerTick()
{
    for (int page = 0; page < 3; ++page)
        btnImport[page]->setEnabled(!mView[page]->document()->isEmpty() && !edImport[page]->text().trimmed().isEmpty());
}

void TfrmKLKSTImport::showCounts()
{
    const TKLKSTCounts& c = uReader.Counts();
    lblRecAB->setText(QString::number(c.iRecAB));
    lblSchachtCnt->setText(QString::number(c.iSchacht));
    lblHaltCnt->setText(QString::number(c.iHaltung));
    lblTeilEinzugCnt->setText(QString::number(c.iTeileinzug));
    lblAPCnt->setText(QString::number(c.iAP));
    lblALCnt->setText(QString::number(c.iAL));
    for (int t = 0; t < 8; ++t)
        lblSTCnt[t]->setText(QString::number(c.iST[t]));
}

TKLKSTSummary TfrmKLKSTImport::ImportPage(int page)
{
    // Reset first, so the early returns for an empty or malformed file hand back an empty summary,
    // not the previous run's.
    uLastSummary = TKLKSTSummary();
    // Prozess may give no progress object, so every update goes through setProgress, which skips a
    // null one.
    std::unique_ptr<TProgress> progress = Prozess(QStringLiteral("Das Importieren aus K-LK-ST läuft ... "));
    auto setProgress = [&progress](int value) {
        if (progress)
            progress->SetProgress(value);
    };
    setProgress(10);
    // The reader gets the box's state before the run.
    uReader.bOverwriteAll = chbOverwriteAll->isChecked();
    setProgress(20);
    const TKLKSTRunResult result = uReader.Run(fLines[page]);
    // "Alle" ticks the box for good.
    chbOverwriteAll->setChecked(uReader.bOverwriteAll);
    // Counts are shown before the result is checked, so even an empty or malformed run updates the
    // counters.
    showCounts();
    if (result == krEmpty) {
        // The progress is closed before each error message, and nothing is transferred.
        progress.reset();
        MeldeProt0(QStringLiteral("Fehler beim Import: Bitte wählen Sie zuerst eine ISYBAU-Datei"));
        return uLastSummary;
    }
    if (result == krMalformed) {
        progress.reset();
        MeldeProt0(QStringLiteral("Fehler beim Import: ISYBAU-Datei ist nicht korrekt aufgebaut"));
        return uLastSummary;
    }
    setProgress(70);
    QStringList headerNotes;
    // Header notes are collected first but appended after the transfer's own notes.
    if (fMain)
        KLKSTHeaderToFrame(*fMain, uReader, &headerNotes);
    if (fMain)
        uLastSummary = KLKSTTransfer(*fMain, uReader, chbNoCheckATA->isChecked(), [&setProgress](int done, int total) {
            setProgress(70 + (total > 0 ? 30 * done / total : 30));
        });
    // When fMain is null, headerNotes stays empty and uLastSummary stays the empty reset value.
    uLastSummary.slNotes.append(headerNotes);
    // "Abbrechen" on an overwrite question stops the reading: what follows is not imported.
    if (result == krCancelled)
        uLastSummary.slNotes.append(
            QStringLiteral("Einlesen abgebrochen: die Zeilen nach dem Abbruch wurden nicht gelesen"));
    // The progress ends before the summary is written, so the log and the message come after it.
    progress.reset();
    for (const QString& line : uLastSummary.Lines())
        mProt->appendPlainText(line);
    // The status line keeps only the summary's first line; the full text is in the log view and in
    // the message.
    lblStatus->setText(uLastSummary.Lines().constFirst());
    MeldeProt0(QStringLiteral("%s"), {uLastSummary.Message()});
    return uLastSummary;
}

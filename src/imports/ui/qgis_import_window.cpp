/*
 * Builds and runs a dialog with a Schacht page and a Haltung page, each keeping its own widgets in
 * a TPage reached through Page(). Typing or choosing a path loads the file into the page's
 * read-only view through LoadFile. A one-second timer and each load call EnableButtons, which
 * enables an import button only when the view holds text and the path is not blank. ImportFile
 * reads the file again, gathers the page's columns and options through Settings(), and passes the
 * lines to ImportQGisLines against the open document. Column numbers, separator and unit come from
 * the ini file when the dialog is shown and go back to it when it closes.
 */
#include "imports/ui/qgis_import_window.h"

#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/win_pos.h"
#include "frame/wait_cursor.h"
#include "imports/delimited_rows.h"
#include "model/xml_document.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString csNote = QStringLiteral("Bitte beachten Sie: Die Übernahme der Daten ist nicht 1:1 möglich, da sich die "
                                      "Felder erheblich vom ISYBAU XML unterscheiden!");

// A null character and a blank both show as "(keines)", so a missing thousands separator reads as
// "none" and not as an empty field; QChar() gives "(keines)", ',' gives ",".
QString separatorText(QChar c)
{
    if (c.isNull() || c == u' ')
        return QStringLiteral("(keines)");
    return QString(c);
}

} // namespace

// Both pages are built before the log view, so the tab widget takes three parts of the height and
// the log one part (stretch 3 and 1).
TfrmQGisImport::TfrmQGisImport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQGisImport"));
    setWindowTitle(QStringLiteral("Isybau QGIS Import"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);

    auto* layout = new QVBoxLayout(this);
    pcPages = new QTabWidget(this);
    pcPages->addTab(buildPage(qpSchacht), QStringLiteral("Schächte"));
    pcPages->addTab(buildPage(qpHaltung), QStringLiteral("Haltungen"));
    layout->addWidget(pcPages, 3);
    layout->addWidget(new QLabel(QStringLiteral("Log"), this));
    mProt = new QPlainTextEdit(this);
    mProt->setObjectName(QStringLiteral("mProt"));
    mProt->setReadOnly(true);
    layout->addWidget(mProt, 1);

    // The timer belongs to the dialog and runs for its whole life, checking the import buttons
    // again every second, for example after a path has been cleared.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmQGisImport::EnableButtons);
    Timer1->start();
    resize(980, 760);
    // Runs after resize, so a stored position and size replace the default 980 x 760.
    LoadWinPos(this);
    pcPages->setCurrentIndex(0);
}

TfrmQGisImport::~TfrmQGisImport()
{
    // The position is saved here as well as in closeEvent, so a dialog destroyed without a close
    // event still keeps it.
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

QWidget* TfrmQGisImport::buildPage(TQGisPage page)
{
    // Fills the page's TPage with the new widgets and returns its tab for the caller to add. Only
    // the Schacht page gets cbDurchmUnit; on the Haltung page it stays null, and Settings and
    // ShowSettings test for that.
    const bool schacht = page == qpSchacht;
    TPage& p = Page(page);
    p.tab = new QWidget(this);
    auto* v = new QVBoxLayout(p.tab);

    auto* note = new QLabel(csNote, p.tab);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: maroon;"));
    v->addWidget(note);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(schacht ? QStringLiteral("QGIS-Schacht-Datei") : QStringLiteral("QGIS-Haltungs-Datei"), p.tab));
    p.edImport = new QLineEdit(p.tab);
    p.edImport->setObjectName(schacht ? QStringLiteral("edImportSchacht") : QStringLiteral("edImportHaltung"));
    fileRow->addWidget(p.edImport, 1);
    p.btnBrowse = new QPushButton(QStringLiteral("..."), p.tab);
    p.btnBrowse->setToolTip(QStringLiteral("Datei wählen"));
    fileRow->addWidget(p.btnBrowse);
    p.btnImport = new QPushButton(schacht ? QStringLiteral("Import Schächte") : QStringLiteral("Import Haltungen"), p.tab);
    p.btnImport->setObjectName(schacht ? QStringLiteral("btnImportSchacht") : QStringLiteral("btnImportHaltung"));
    // Starts disabled; EnableButtons turns it on once a file is loaded and the path is not blank.
    p.btnImport->setEnabled(false);
    fileRow->addWidget(p.btnImport);
    p.btnClose = new QPushButton(QStringLiteral("Schließen"), p.tab);
    p.btnClose->setToolTip(QStringLiteral("Koordinaten-Fenster schliessen"));
    fileRow->addWidget(p.btnClose);
    v->addLayout(fileRow);

    auto* middle = new QHBoxLayout;
    auto* cols = new QGroupBox(QStringLiteral("Spaltenreihenfolge"), p.tab);
    auto* grid = new QGridLayout(cols);
    const auto defs = QGisColumnDefs(page);
    // Spreads the definitions over two label/spin column pairs. With 13 definitions perColumn is
    // 7, items 0 to 6 go to grid columns 0/1 and items 7 to 12 to columns 2/3, and the "0 =" hint
    // sits in row 7 across all four columns.
    const int perColumn = int(defs.size() + 1) / 2;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        auto* spin = new QSpinBox(cols);
        // Spin i belongs to definition i. Settings and ShowSettings depend on this to map
        // aSpins[i] to column entry i.
        spin->setObjectName(defs[i].svSpin.toString());
        spin->setRange(0, ciQGisMaxColumn);
        spin->setValue(defs[i].iDefault);
        const int r = int(i) % perColumn;
        const int c = int(i) / perColumn * 2;
        grid->addWidget(new QLabel(defs[i].svLabel.toString(), cols), r, c);
        grid->addWidget(spin, r, c + 1);
        p.aSpins.append(spin);
    }
    grid->addWidget(new QLabel(QStringLiteral("0 = Spalte nicht vorhanden"), cols), perColumn, 0, 1, 4);
    middle->addWidget(cols, 2);

    auto* options = new QGroupBox(QStringLiteral("Einstellungen"), p.tab);
    auto* form = new QGridLayout(options);
    int row = 0;
    form->addWidget(new QLabel(QStringLiteral("CSV-Separator"), options), row, 0);
    p.edSep = new QComboBox(options);
    p.edSep->setObjectName(schacht ? QStringLiteral("edCSVSchachtSep") : QStringLiteral("edCSVHaltungSep"));
    p.edSep->setEditable(true);
    p.edSep->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("TAB")});
    p.edSep->setToolTip(QStringLiteral("Das erste Zeichen trennt die Felder; TAB steht für den Tabulator."));
    form->addWidget(p.edSep, row++, 1);
    form->addWidget(new QLabel(QStringLiteral("Dezimalseparator"), options), row, 0);
    p.edDecSep = new QLineEdit(options);
    // Filled from Para in showEvent. ImportFile reads the same values from Para directly, so these
    // fields only display them.
    p.edDecSep->setReadOnly(true);
    form->addWidget(p.edDecSep, row++, 1);
    form->addWidget(new QLabel(QStringLiteral("Tausenderseparator"), options), row, 0);
    p.edThSep = new QLineEdit(options);
    p.edThSep->setReadOnly(true);
    form->addWidget(p.edThSep, row++, 1);
    if (schacht) {
        form->addWidget(new QLabel(QStringLiteral("Einheit Durchmesser"), options), row, 0);
        p.cbDurchmUnit = new QComboBox(options);
        p.cbDurchmUnit->setObjectName(QStringLiteral("cbSchachtdurchmEinheit"));
        p.cbDurchmUnit->addItems({QStringLiteral("mm"), QStringLiteral("m")});
        p.cbDurchmUnit->setToolTip(QStringLiteral("Der Durchmesser wird in Meter als LaengeDeckel und BreiteDeckel übernommen."));
        form->addWidget(p.cbDurchmUnit, row++, 1);
    }
    p.chbIgnore1 = new QCheckBox(QStringLiteral("Zeile 1 ignorieren"), options);
    p.chbIgnore1->setObjectName(schacht ? QStringLiteral("chbIgnoreSchacht1") : QStringLiteral("chbIgnoreHaltung1"));
    p.chbIgnore1->setChecked(true);
    form->addWidget(p.chbIgnore1, row++, 0, 1, 2);
    p.chbOverwrite = new QCheckBox(QStringLiteral("Vorhandene Daten überschreiben"), options);
    p.chbOverwrite->setObjectName(schacht ? QStringLiteral("chbOverwriteAll") : QStringLiteral("CheckBox1"));
    p.chbOverwrite->setChecked(true);
    p.chbOverwrite->setToolTip(QStringLiteral("Eine Zeile, deren Nummer schon ein Objekt dieser Art hat, ändert dieses "
                                              "Objekt; sonst wird sie übersprungen."));
    form->addWidget(p.chbOverwrite, row++, 0, 1, 2);
    p.chbNoCheck = new QCheckBox(QStringLiteral("Feldprüfungen ignorieren"), options);
    p.chbNoCheck->setObjectName(schacht ? QStringLiteral("chbNoCheckATA") : QStringLiteral("CheckBox2"));
    p.chbNoCheck->setChecked(true);
    p.chbNoCheck->setToolTip(schacht ? QStringLiteral("Ohne Haken wird ein Schacht ohne Schachttiefe abgelehnt.")
                                     : QStringLiteral("Ohne Haken wird eine Haltung ohne beide Sohlhöhen abgelehnt."));
    form->addWidget(p.chbNoCheck, row++, 0, 1, 2);
    p.btnReset = new QPushButton(QStringLiteral("Demospalten laden"), options);
    form->addWidget(p.btnReset, row++, 0, 1, 2);
    form->setRowStretch(row, 1);
    middle->addWidget(options, 1);
    v->addLayout(middle);

    auto* csv = new QGroupBox(QStringLiteral("CSV-Datei"), p.tab);
    auto* cv = new QVBoxLayout(csv);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    p.lblRuler = new QLabel(csv);
    p.lblRuler->setFont(fixed);
    QString ruler;
    // Each piece is i*10 right-aligned in width 10 and padded with dots ("........10",
    // "........20", ..., ".......200"). In the fixed font, the last digit of each number therefore
    // sits above character column i*10 of the CSV view.
    for (int i = 1; i <= 20; ++i)
        ruler += QStringLiteral("%1").arg(i * 10, 10, 10, QLatin1Char('.'));
    p.lblRuler->setText(ruler);
    cv->addWidget(p.lblRuler);
    p.mCSV = new QPlainTextEdit(csv);
    p.mCSV->setObjectName(schacht ? QStringLiteral("mCSVSchacht") : QStringLiteral("mCSVHaltung"));
    p.mCSV->setReadOnly(true);
    p.mCSV->setFont(fixed);
    p.mCSV->setLineWrapMode(QPlainTextEdit::NoWrap);
    cv->addWidget(p.mCSV, 1);
    p.lblStatus = new QLabel(csv);
    cv->addWidget(p.lblStatus);
    v->addWidget(csv, 1);

    // Runs on every keystroke. A partial path that is not a file only writes a line to the program
    // log and leaves the view as it was.
    connect(p.edImport, &QLineEdit::textChanged, this, [this, page](const QString& text) { LoadFile(page, text); });
    connect(p.btnBrowse, &QPushButton::clicked, this, [this, page] {
        TPage& pg = Page(page);
        const QString dir = QFileInfo(pg.edImport->text()).path();
        // When fFileDialog is set, it replaces the Qt file dialog. Setting the edit's text fires
        // textChanged and so loads the chosen file.
        const QString file = fFileDialog ? fFileDialog(dir)
                                         : QFileDialog::getOpenFileName(this, QStringLiteral("CSV-Datei öffnen"), dir,
                                                                        QStringLiteral("CSV-Dateien (*.csv *.txt);;Alle Dateien (*)"));
        if (!file.isEmpty())
            pg.edImport->setText(QDir::toNativeSeparators(file));
    });
    connect(p.btnImport, &QPushButton::clicked, this, [this, page] { ImportFile(page); });
    connect(p.btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(p.btnReset, &QPushButton::clicked, this, [this, page] { ResetColumns(page); });
    return p.tab;
}

// On each show the path edits are cleared with their signals blocked, so LoadFile is not called
// with an empty name. The CSV views keep their earlier text, but EnableButtons keeps the import
// buttons off until a path is entered again.
void TfrmQGisImport::showEvent(QShowEvent* event)
{
    LoadWinPos(this);
    // The placeholder shows the folder of the project's XML file; it is empty when no project is
    // open.
    const QString dir = dmProjekt ? QFileInfo(dmProjekt->sXMLFile).path() : QString();
    for (TQGisPage page : {qpSchacht, qpHaltung}) {
        TPage& p = Page(page);
        p.edImport->blockSignals(true);
        p.edImport->clear();
        p.edImport->blockSignals(false);
        p.edImport->setPlaceholderText(QDir::toNativeSeparators(dir));
        // Without Para the display falls back to '.' for decimals and no thousands separator.
        p.edDecSep->setText(separatorText(Para ? Para->sKoordDecSeparator : QChar(u'.')));
        p.edThSep->setText(separatorText(Para ? Para->sKoordThSeparator : QChar()));
    }
    mProt->clear();
    // Runs after the reset, so values from the ini file replace the defaults set in buildPage.
    readIni();
    EnableButtons();
    QDialog::showEvent(event);
}

void TfrmQGisImport::closeEvent(QCloseEvent* event)
{
    // Settings are stored only here, not in the destructor.
    writeIni();
    SaveWinPos(this);
    QDialog::closeEvent(event);
}

void TfrmQGisImport::readIni()
{
    // Without an ini file the controls keep what they already show.
    if (!Env || !Env->fIniFile)
        return;
    for (TQGisPage page : {qpSchacht, qpHaltung})
        ShowSettings(page, TQGisPageSettings::Read(*Env->fIniFile, page));
}

void TfrmQGisImport::writeIni() const
{
    if (!Env || !Env->fIniFile)
        return;
    for (TQGisPage page : {qpSchacht, qpHaltung})
        Settings(page).Write(*Env->fIniFile, page);
}

TQGisPageSettings TfrmQGisImport::Settings(TQGisPage page) const
{
    // Starts from the page defaults, so fields without a control keep their default value; on the
    // Haltung page this includes sDurchmUnit. Spin i is written to aCols[i], so aCols needs at
    // least as many entries as there are spins.
    const TPage& p = page == qpSchacht ? fSchacht : fHaltung;
    TQGisPageSettings s = TQGisPageSettings::Defaults(page);
    for (qsizetype i = 0; i < p.aSpins.size(); ++i)
        s.aCols[i] = p.aSpins.at(i)->value();
    s.sSep = p.edSep->currentText();
    if (p.cbDurchmUnit)
        s.sDurchmUnit = p.cbDurchmUnit->currentText();
    return s;
}

void TfrmQGisImport::ShowSettings(TQGisPage page, const TQGisPageSettings& settings)
{
    TPage& p = Page(page);
    for (qsizetype i = 0; i < p.aSpins.size(); ++i)
        p.aSpins.at(i)->setValue(settings.Col(int(i)));
    p.edSep->setCurrentText(settings.sSep);
    if (p.cbDurchmUnit)
        p.cbDurchmUnit->setCurrentText(settings.sDurchmUnit);
}

void TfrmQGisImport::ResetColumns(TQGisPage page)
{
    // Only the column numbers return to their defaults. The separator and unit are read from the
    // controls first, so they keep their current values.
    TQGisPageSettings s = Settings(page);
    s.aCols = TQGisPageSettings::Defaults(page).aCols;
    ShowSettings(page, s);
    if (page == qpSchacht)
        Prot0(QStringLiteral("CSV-Spalten: Reset"), esProg);
}

void TfrmQGisImport::EnableButtons()
{
    for (TQGisPage page : {qpSchacht, qpHaltung}) {
        TPage& p = Page(page);
        // document()->isEmpty() is true while the view holds no text, so a file that failed to
        // load keeps the button off.
        p.btnImport->setEnabled(!p.mCSV->document()->isEmpty() && !p.edImport->text().trimmed().isEmpty());
    }
}

void TfrmQGisImport::MyProt0(const QString& text)
{
    Prot0(text, esProg);
    mProt->appendPlainText(text);
}

// A missing path only writes to the program log, and an unreadable file writes to both logs; in
// both cases the view is left as it was. On success the view is replaced by the decoded lines
// joined with '\n', and the status reads, for a 120-line file, "120 Zeilen, " followed by the
// encoding that DecodeTextLines reported.
void TfrmQGisImport::LoadFile(TQGisPage page, const QString& fileName)
{
    TPage& p = Page(page);
    const QString file = fileName.trimmed();
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        if (!file.isEmpty())
            Prot0(QStringLiteral("Import: Datei %s nicht gefunden!"), {file}, esProg);
        return;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        MyProt0(QStringLiteral("Import: Datei %1 kann nicht gelesen werden: %2").arg(file, f.errorString()));
        return;
    }
    QString encoding;
    const QStringList lines = DecodeTextLines(f.readAll(), &encoding);
    p.mCSV->setPlainText(lines.join(u'\n'));
    p.lblStatus->setText(QStringLiteral("%1 Zeilen, %2").arg(lines.size()).arg(encoding));
    EnableButtons();
}

// The checks run in order: loaded view, then a writable document, then a readable file. Each
// refusal fills sRefused and returns early. The file is read from disk again instead of taken from
// the view, so its current contents are what gets imported.
TQGisRunResult TfrmQGisImport::ImportFile(TQGisPage page)
{
    TPage& p = Page(page);
    TQGisRunResult result;
    result.uPage = page;
    if (p.mCSV->document()->isEmpty()) {
        Meldung(QStringLiteral("Es wurde keine CSV-Datei geladen"), mtInformation, mbOK);
        result.sRefused = QStringLiteral("Es wurde keine CSV-Datei geladen");
        return result;
    }
    if (!dmXML || dmXML->ReadOnly()) {
        result.sRefused = dmXML ? dmXML->ReadOnlyReason() : QStringLiteral("Es ist kein Projekt geöffnet.");
        MeldungProt0(result.sRefused, mtFehler, mbOK);
        return result;
    }
    const QString file = p.edImport->text().trimmed();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        result.sRefused = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(file, f.errorString());
        MeldungProt0(result.sRefused, mtFehler, mbOK);
        return result;
    }
    // The encoding name is not asked for here; it is only shown by LoadFile.
    const QStringList lines = DecodeTextLines(f.readAll());
    f.close();
    TQGisRunOptions options;
    options.bIgnoreFirst = p.chbIgnore1->isChecked();
    options.bOverwrite = p.chbOverwrite->isChecked();
    options.bNoCheck = p.chbNoCheck->isChecked();
    // Without Para, the number format keeps the defaults of TQGisNumberFormat.
    TQGisNumberFormat format;
    if (Para) {
        format.cDecimal = Para->sKoordDecSeparator;
        format.cThousand = Para->sKoordThSeparator;
    }
    MyProt0(QStringLiteral("Import: %1").arg(QDir::toNativeSeparators(file)));
    {
        // The wait cursor lasts only for the run and the follow-up, so the log output and the
        // message box appear with the normal cursor.
        TWaitCursor wait;
        result = ImportQGisLines(dmXML->XMLDoc, page, lines, Settings(page), format, options);
        // The project is marked unsaved and fAfterImport is called only when at least one row was
        // inserted or changed. A run where every row was skipped leaves both alone.
        if (result.iInserted + result.iChanged > 0) {
            if (dmProjekt)
                dmProjekt->SetSaved(false);
            if (fAfterImport)
                fAfterImport();
        }
    }
    // Problems are listed in order: refused rows, then skipped rows, then notes.
    for (const QList<TQGisProblem>* list : {&result.aRefused, &result.aSkipped, &result.aNotes})
        for (const TQGisProblem& problem : *list)
            mProt->appendPlainText(problem.Line());
    // The run has logged its count line already.
    mProt->appendPlainText(result.CountLine());
    // Pending events run before the modal message, so the new log lines are painted before the box
    // opens.
    QCoreApplication::processEvents();
    activateWindow();
    // A run that is not Complete gets the warning icon instead of the information icon.
    Meldung(result.Summary(), result.Complete() ? mtInformation : mtWarnung, mbOK);
    return result;
}

/*
 * Runs a modal dialog that reads a foreign XML file, shows it three ways, and copies the ticked
 * header sections into the global dmXML document. A successful ReadFile fills uImport and
 * sXMLFile, then rebuilds the raw-text pane, the log pane and the tree from uImport. It also
 * resets the section boxes from uImport.uSections. ImportXMLFile turns the ticked boxes into a
 * section mask with ChosenSections and passes it to ImportXMLHeader. A 500 ms timer re-evaluates
 * whether the import button may be pressed.
 */
#include "model/ui/xml_import_window.h"

#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/win_pos.h"
#include "model/xml_document.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A pane with its heading.
QWidget* pane(const QString& title, QWidget* content)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new QLabel(title));
    // Stretch factor 1 gives the content all the spare height below its heading.
    layout->addWidget(content, 1);
    return box;
}

// Tree nodes that show the text of one of their children instead of their name.
const QHash<QString, QString>& displayChild()
{
    // The table is built once, on the first call, and every later call shares it. Keys are element
    // local names; each value names the child whose text becomes that element's tree label, so a
    // Kollektiv row shows the text of its Kennung child.
    static const QHash<QString, QString> names = {
        {QStringLiteral("Liegenschaft"), QStringLiteral("Liegenschaftsnummer")},
        {QStringLiteral("Datenkollektive"), QStringLiteral("Kommentar")},
        {QStringLiteral("Kollektiv"), QStringLiteral("Kennung")},
        {QStringLiteral("Stammdatenkollektiv"), QStringLiteral("Kennung")},
        {QStringLiteral("Auftrag"), QStringLiteral("Auftragsbezeichnung")},
        {QStringLiteral("AbwassertechnischeAnlage"), QStringLiteral("Objektbezeichnung")},
    };
    return names;
}

} // namespace

TfrmXMLRead::TfrmXMLRead(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmXMLRead"));
    setWindowTitle(QStringLiteral("XML Einlesen"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);

    btnOpen = new QPushButton(QStringLiteral("Datei öffnen"));
    btnOpen->setToolTip(QStringLiteral("XML-Datei öffnen"));
    btnImport = new QPushButton(QStringLiteral("Importieren"));
    btnImport->setToolTip(QStringLiteral("Die gewählten Kopfdaten in das Projekt übernehmen"));
    // The button stays disabled until a file has been read; from then on the timer set up below
    // keeps it in step.
    btnImport->setEnabled(false);
    auto* btnClose = new QPushButton(QStringLiteral("Schließen"));

    gbAdmin = new QGroupBox(QStringLiteral("Admin-Daten überschreiben"));
    gbAdmin->setCheckable(true);
    cbLiegenschaft = new QCheckBox(QStringLiteral("Liegenschaft"));
    cbVerwaltung = new QCheckBox(QStringLiteral("Verwaltung"));
    cbGeometrie = new QCheckBox(QStringLiteral("Geometrie (Höhenbezug)"));
    auto* adminLayout = new QVBoxLayout(gbAdmin);
    for (QCheckBox* cb : {cbLiegenschaft, cbVerwaltung, cbGeometrie})
        adminLayout->addWidget(cb);
    gbKollektive = new QGroupBox(QStringLiteral("Datenkollektive überschreiben"));
    gbKollektive->setCheckable(true);
    cbDatenkollektive = new QCheckBox(QStringLiteral("Datenstatus, Erstellungsdatum, Kommentar"));
    cbKennungen = new QCheckBox(QStringLiteral("Kollektive (neue Kollektivarten)"));
    auto* kollektiveLayout = new QVBoxLayout(gbKollektive);
    for (QCheckBox* cb : {cbDatenkollektive, cbKennungen})
        kollektiveLayout->addWidget(cb);
    // Every box starts ticked; reading a file later resets each box to what that file holds.
    for (QCheckBox* cb : {cbLiegenschaft, cbVerwaltung, cbGeometrie, cbDatenkollektive, cbKennungen})
        cb->setChecked(true);

    auto* options = new QWidget;
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->addWidget(new QLabel(QStringLiteral("<b>Einleseoptioen</b>")));
    optionsLayout->addWidget(gbAdmin);
    optionsLayout->addWidget(gbKollektive);
    optionsLayout->addStretch(1);
    optionsLayout->addWidget(btnOpen);
    optionsLayout->addWidget(btnImport);
    optionsLayout->addWidget(btnClose);
    options->setMaximumWidth(320);

    memoRaw = new QPlainTextEdit;
    memoRaw->setReadOnly(true);
    memoRaw->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoLog = new QPlainTextEdit;
    memoLog->setReadOnly(true);
    memoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    tvXML = new QTreeWidget;
    tvXML->setHeaderHidden(true);
    tvXML->setUniformRowHeights(true);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(pane(QStringLiteral("XML-Rohdaten"), memoRaw));
    splitter->addWidget(pane(QStringLiteral("Log"), memoLog));
    splitter->addWidget(pane(QStringLiteral("Eingelesen"), tvXML));
    splitter->setSizes({300, 400, 300});

    lblFile = new QLabel;
    lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* top = new QHBoxLayout;
    top->addWidget(splitter, 1);
    top->addWidget(options);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(lblFile);
    resize(1100, 650);

    // The dialog opens in the folder of the file read last; an empty result means the user
    // cancelled.
    fFileDialog = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("XML-Datei öffnen"),
                                            QFileInfo(sXMLFile).path(),
                                            QStringLiteral("XML-Datei (*.xml);;Alle Dateien (*.*)"));
    };
    connect(btnOpen, &QPushButton::clicked, this, &TfrmXMLRead::LoadXMLFile);
    connect(btnImport, &QPushButton::clicked, this, &TfrmXMLRead::ImportXMLFile);
    // Closing accepts the dialog; Execute reports bImported whichever way the dialog ends.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // Polling every 500 ms turns the import button off if the file that was read disappears from
    // disk.
    tmrEnable = new QTimer(this);
    tmrEnable->setInterval(500);
    connect(tmrEnable, &QTimer::timeout, this, &TfrmXMLRead::enableImport);
    tmrEnable->start();
    LoadWinPos(this);
}

TfrmXMLRead::~TfrmXMLRead()
{
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

bool TfrmXMLRead::Execute()
{
    // bImported is reset on every call, so a second Execute reports only the imports made during
    // that run.
    bImported = false;
    exec();
    return bImported;
}

void TfrmXMLRead::showEvent(QShowEvent* event)
{
    LoadWinPos(this);
    QDialog::showEvent(event);
}

void TfrmXMLRead::closeEvent(QCloseEvent* event)
{
    SaveWinPos(this);
    QDialog::closeEvent(event);
}

void TfrmXMLRead::enableImport()
{
    // All three must hold: a file name is set, that file still exists on disk, and the read result
    // is not empty.
    btnImport->setEnabled(!sXMLFile.isEmpty() && QFileInfo::exists(sXMLFile) && !uImport.IsEmpty());
}

void TfrmXMLRead::AddReadLog(const QString& label, const QString& value)
{
    memoLog->appendPlainText(QStringLiteral("%1 : %2").arg(label, value));
    Prot0(label, esProg);
}

void TfrmXMLRead::LoadXMLFile()
{
    // When no dialog function is set, LoadXMLFile behaves as if the user cancelled.
    const QString file = fFileDialog ? fFileDialog() : QString();
    if (file.isEmpty())
        return;
    ReadFile(file);
}

bool TfrmXMLRead::ReadFile(const QString& fileName)
{
    // The progress object lives until ReadFile returns, on both the failure path and the success
    // path.
    const std::unique_ptr<TProgress> progress = Prozess(QStringLiteral("Lese XML-Datei ..."), mtProzess);
    progress->SetProgress(5);
    QString error;
    int line = 0;
    TXMLImportFile read;
    // The file is read into a local first, so a failed read leaves uImport, sXMLFile and all three
    // panes untouched.
    if (!ReadImportFile(fileName, read, &error, &line)) {
        progress->SetProgress(95);
        Meldung(error, mtFehler);
        return false;
    }
    // uImport must hold the new file before the tree, the raw text, the counts and the summary are
    // built, because they are all built from it.
    uImport = std::move(read);
    sXMLFile = fileName;
    lblFile->setText(QDir::toNativeSeparators(fileName));
    memoLog->clear();
    buildTree();
    memoRaw->setPlainText(uImport.Doc.toXml());
    // The log lists the counts first, then a blank line, then the summary lines.
    for (const auto& [label, count] : ImportCountList(uImport.Counts))
        AddReadLog(label, QString::number(count));
    memoLog->appendPlainText(QString());
    const QStringList summary = ImportSummary(uImport);
    for (const QString& text : summary)
        memoLog->appendPlainText(text);
    // Moving the cursor to the start scrolls the log back to its first line.
    memoLog->moveCursor(QTextCursor::Start);
    // The boxes are reset from this file's sections before enableImport re-checks the button.
    sectionsOffered();
    enableImport();
    progress->SetProgress(95);
    return true;
}

// Sections the file has nothing for are shown but cannot be ticked.
void TfrmXMLRead::sectionsOffered()
{
    const QList<std::pair<QCheckBox*, TImportSection>> boxes = {{cbLiegenschaft, isLiegenschaft},
                                                                {cbVerwaltung, isVerwaltung},
                                                                {cbGeometrie, isGeometrie},
                                                                {cbDatenkollektive, isDatenkollektive},
                                                                {cbKennungen, isKennungen}};
    for (const auto& [box, section] : boxes) {
        // Each box is a bit test on the file's mask. For example, uSections =
        // isLiegenschaft|isKennungen leaves those two boxes enabled and ticked and the other three
        // disabled and unticked.
        const bool has = (uImport.uSections & section) != 0;
        box->setEnabled(has);
        box->setChecked(has);
    }
}

unsigned TfrmXMLRead::ChosenSections() const
{
    unsigned sections = 0;
    // A section counts only if its group is ticked and its box is both enabled and ticked. For
    // example, with gbAdmin unticked and every box on, the result is
    // isDatenkollektive|isKennungen.
    if (gbAdmin->isChecked()) {
        if (cbLiegenschaft->isEnabled() && cbLiegenschaft->isChecked())
            sections |= isLiegenschaft;
        if (cbVerwaltung->isEnabled() && cbVerwaltung->isChecked())
            sections |= isVerwaltung;
        if (cbGeometrie->isEnabled() && cbGeometrie->isChecked())
            sections |= isGeometrie;
    }
    if (gbKollektive->isChecked()) {
        if (cbDatenkollektive->isEnabled() && cbDatenkollektive->isChecked())
            sections |= isDatenkollektive;
        if (cbKennungen->isEnabled() && cbKennungen->isChecked())
            sections |= isKennungen;
    }
    return sections;
}

bool TfrmXMLRead::ImportXMLFile()
{
    // dmXML is the global document set by the TdmXML constructor; without it, or without a read
    // file, nothing is imported.
    if (uImport.IsEmpty() || !dmXML)
        return false;
    const unsigned sections = ChosenSections();
    // An empty choice is logged and never reaches ImportXMLHeader.
    if (sections == 0) {
        AddReadLog(QStringLiteral("Importieren"),
                   QStringLiteral("nichts gewählt; das Projekt bleibt unverändert"));
        return false;
    }
    const TImportResult result = ImportXMLHeader(*dmXML, uImport, sections);
    memoLog->appendPlainText(QString());
    // A refused import logs its reason, returns false and skips fAfterImport.
    if (!result.bDone) {
        AddReadLog(QStringLiteral("Importieren"), result.sRefused);
        return false;
    }
    AddReadLog(QStringLiteral("Übernommen"), QString::number(result.slChanged.size()));
    for (const QString& text : result.slChanged)
        memoLog->appendPlainText(text);
    if (!result.slSkipped.isEmpty())
        AddReadLog(QStringLiteral("Nicht übernommen"), QString::number(result.slSkipped.size()));
    for (const QString& text : result.slSkipped)
        memoLog->appendPlainText(text);
    // bImported sticks across several imports in one session, so a later run that changed nothing
    // does not clear an earlier success.
    bImported = bImported || !result.slChanged.isEmpty();
    if (fAfterImport)
        fAfterImport();
    // The method returns true even when slChanged is empty; only bImported tells whether anything
    // changed.
    return true;
}

void TfrmXMLRead::buildTree()
{
    // Repainting is suppressed while the tree is cleared and refilled.
    tvXML->setUpdatesEnabled(false);
    tvXML->clear();
    if (const TXMLNode root = uImport.Doc.root(); root)
        addTreeNode(root, nullptr);
    tvXML->expandAll();
    tvXML->setUpdatesEnabled(true);
}

void TfrmXMLRead::addTreeNode(const TXMLNode& element, QTreeWidgetItem* parent)
{
    // An element whose hasChildNodes is false gets no row.
    if (!element.hasChildNodes())
        return;
    const QString name = element.localName();
    QString text = name;
    if (element.isTextElement() && !element.text().isEmpty())
        text = QStringLiteral("%1 = %2").arg(name, element.text());
    // The display-child lookup runs after the "name = text" label is built, so it takes precedence
    // for the listed names.
    if (const auto it = displayChild().constFind(name); it != displayChild().constEnd())
        text = GetChildStr(element, it.value());
    auto* item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(tvXML, {text});
    // An uppercased copy of the label is kept in UserRole next to the shown text.
    item->setData(0, Qt::UserRole, text.toUpper());
    for (TXMLNode c = element.firstChildElement(); c; c = c.nextSiblingElement())
        addTreeNode(c, item);
}

/*
 * Asks where a print job goes: the combo box lists the system printers and then one PDF entry,
 * which PdfChosen recognises by its position as the last item. Drucken runs the job either on a
 * TMMPdfDevice for the chosen file or on fSystem after selecting the combo index as a printer
 * index. Vorschau lays the job out on the paper of the chosen output and, when the preview is left
 * with "Drucken", runs Drucken too. Only a successful Drucken closes the dialog with Accepted.
 */
#include "print/ui/mm_print_dialog.h"

#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/win_pos.h"
#include "frame/wait_cursor.h"
#include "print/ui/mm_preview.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Text of the last combo entry; PdfChosen goes by position, not by this text.
const QString csPdfEntry = QStringLiteral("PDF-Datei");

} // namespace

// The printer is kept by reference, so it must outlive the dialog; the job is moved into its own
// copy.
TfrmMMDruck::TfrmMMDruck(TMMPrinter& printer, TMMPrintJob job, QWidget* parent)
    : QDialog(parent), fPrinter(printer), fJob(std::move(job))
{
    setObjectName(QStringLiteral("frmMMDruck"));
    setWindowTitle(QStringLiteral("Drucken"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbAusgabe = new QComboBox(this);
    cbAusgabe->setObjectName(QStringLiteral("cbAusgabe"));
    const QStringList printers = fSystem.PrinterNames();
    cbAusgabe->addItems(printers);
    cbAusgabe->addItem(csPdfEntry);
    // Without printers index 0 is the PDF entry; otherwise the printer fSystem starts with, or the
    // first printer when PrinterIndex gives -1.
    cbAusgabe->setCurrentIndex(printers.isEmpty() ? 0 : std::max(0, fSystem.PrinterIndex()));
    form->addRow(QStringLiteral("Ausgabe:"), cbAusgabe);

    auto* pdfRow = new QHBoxLayout;
    edPDF = new QLineEdit(this);
    edPDF->setObjectName(QStringLiteral("edPDF"));
    edPDF->setMinimumWidth(320);
    edPDF->setText(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                       .filePath(QStringLiteral("Druck.pdf")));
    btnPDF = new QPushButton(QStringLiteral("..."), this);
    btnPDF->setObjectName(QStringLiteral("btnPDF"));
    btnPDF->setToolTip(QStringLiteral("PDF-Datei wählen"));
    btnPDF->setAutoDefault(false);
    pdfRow->addWidget(edPDF, 1);
    pdfRow->addWidget(btnPDF);
    form->addRow(QStringLiteral("PDF-Datei:"), pdfRow);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnVorschau = new QPushButton(QStringLiteral("Vorschau"), this);
    btnVorschau->setObjectName(QStringLiteral("btnVorschau"));
    btnDrucken = new QPushButton(QStringLiteral("Drucken"), this);
    btnDrucken->setObjectName(QStringLiteral("btnDrucken"));
    btnDrucken->setDefault(true);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    for (QPushButton* b : {btnVorschau, btnDrucken, btnAbbrechen})
        buttons->addWidget(b);
    btnVorschau->setAutoDefault(false);
    btnAbbrechen->setAutoDefault(false);
    layout->addLayout(buttons);

    // The file field and its button are usable only while the PDF entry is chosen.
    connect(cbAusgabe, &QComboBox::currentIndexChanged, this, [this]() { updateControls(); });
    connect(btnPDF, &QPushButton::clicked, this, &TfrmMMDruck::browsePdf);
    connect(btnVorschau, &QPushButton::clicked, this, &TfrmMMDruck::Vorschau);
    // A failed Drucken leaves the dialog open.
    connect(btnDrucken, &QPushButton::clicked, this, [this]() {
        if (Drucken())
            accept();
    });
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    LoadWinPos(this);
    updateControls();
}

TfrmMMDruck::~TfrmMMDruck()
{
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

bool TfrmMMDruck::PdfChosen() const
{
    return cbAusgabe->currentIndex() == cbAusgabe->count() - 1;
}

void TfrmMMDruck::ChoosePdf(const QString& fileName)
{
    // An empty file name leaves the field as it is.
    cbAusgabe->setCurrentIndex(cbAusgabe->count() - 1);
    if (!fileName.isEmpty())
        edPDF->setText(fileName);
}

QString TfrmMMDruck::PdfFileName() const
{
    QString name = edPDF->text().trimmed();
    // Adds ".pdf" when the suffix is anything else, compared without regard to case: "Bericht"
    // becomes "Bericht.pdf", "a.PDF" stays, "x.txt" becomes "x.txt.pdf". An empty field stays
    // empty, which Drucken rejects.
    if (!name.isEmpty() && QFileInfo(name).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        name += QStringLiteral(".pdf");
    return name;
}

void TfrmMMDruck::updateControls()
{
    const bool pdf = PdfChosen();
    edPDF->setEnabled(pdf);
    btnPDF->setEnabled(pdf);
}

void TfrmMMDruck::browsePdf()
{
    const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("PDF-Datei"), PdfFileName(),
                                                      QStringLiteral("PDF-Dateien (*.pdf)"));
    // A cancelled file dialog returns an empty name and the field keeps its text.
    if (!name.isEmpty())
        edPDF->setText(QDir::toNativeSeparators(name));
}

QPageLayout TfrmMMDruck::chosenLayout()
{
    if (PdfChosen())
        return MMDefaultLayout();
    // Selecting here also switches fSystem to that printer; Drucken selects again before printing.
    fSystem.SelectPrinter(cbAusgabe->currentIndex());
    const QPageLayout layout = fSystem.Info().layout;
    return layout.isValid() ? layout : MMDefaultLayout();
}

bool TfrmMMDruck::Drucken()
{
    if (PdfChosen()) {
        const QString file = PdfFileName();
        if (file.isEmpty()) {
            Meldung(QStringLiteral("Bitte eine PDF-Datei angeben."), mtWarnung);
            return false;
        }
        // The file is written only when the user answers the overwrite question with Yes.
        if (QFileInfo::exists(file) &&
            Meldung(
                QStringLiteral("Die Datei \"%1\" gibt es schon. Soll sie überschrieben werden?").arg(file),
                mtFrage, mbYesNo) != mrYes)
            return false;
        TMMPdfDevice device(file);
        TWaitCursor cursor;
        if (!fPrinter.PrintJob(device, fJob))
            return false;
        Prot0(QStringLiteral("PDF-Datei %s geschrieben, %d Seiten"), {file, device.PageCount()}, esProg);
        return true;
    }
    // A printer that cannot be selected is only logged; the job still runs on the printer fSystem
    // has.
    if (!fSystem.SelectPrinter(cbAusgabe->currentIndex()))
        Prot0(QStringLiteral("Drucker %s nicht wählbar"), {cbAusgabe->currentText()}, esErr);
    TWaitCursor cursor;
    if (!fPrinter.PrintJob(fSystem, fJob))
        return false;
    Prot0(QStringLiteral("Gedruckt auf %s"), {cbAusgabe->currentText()}, esProg);
    return true;
}

void TfrmMMDruck::Vorschau()
{
    TfrmMMVorschau preview(this);
    if (!preview.ShowJob(fPrinter, fJob, chosenLayout()))
        return;
    // Drucken runs only when the preview was left with Accepted; the print dialog closes only when
    // it succeeded.
    if (preview.exec() == QDialog::Accepted && Drucken())
        accept();
}

bool TfrmMMDruck::Execute(TMMPrinter& printer, const TMMPrintJob& job, QWidget* parent,
                          const QString& pdfFileName)
{
    TfrmMMDruck dialog(printer, job, parent);
    if (!pdfFileName.isEmpty())
        dialog.edPDF->setText(pdfFileName);
    return dialog.exec() == QDialog::Accepted;
}

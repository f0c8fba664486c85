#pragma once

#include "print/mm_printer.h"
#include "print/ui/mm_system_printer.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// Where a print job goes: one of the system's printers or a PDF file, with a preview first
// if the user wants. "Drucken" runs the job on the chosen output and closes the dialog
// when it succeeded; a failure has been told to the user and leaves the dialog open.
class TfrmMMDruck : public QDialog
{
    Q_OBJECT

public:
    TfrmMMDruck(TMMPrinter& printer, TMMPrintJob job, QWidget* parent = nullptr);
    ~TfrmMMDruck() override;

    // The output entries: the system printers, then "PDF-Datei" as the last entry.
    QComboBox* Ausgabe() const { return cbAusgabe; }
    bool PdfChosen() const;
    void ChoosePdf(const QString& fileName);
    QString PdfFileName() const;

    // Runs the job on the chosen output; true when everything was written.
    bool Drucken();
    // Shows the preview on the paper of the chosen output; prints when it is left with "Drucken".
    void Vorschau();

    // Shows the dialog for a job; true when it was printed.
    static bool Execute(TMMPrinter& printer, const TMMPrintJob& job, QWidget* parent = nullptr,
                        const QString& pdfFileName = QString());

private:
    void updateControls();
    void browsePdf();
    QPageLayout chosenLayout();

    TMMPrinter& fPrinter;
    TMMPrintJob fJob;
    TMMSystemPrinter fSystem;

    QComboBox* cbAusgabe;
    QLineEdit* edPDF;
    QPushButton* btnPDF;
    QPushButton* btnVorschau;
    QPushButton* btnDrucken;
    QPushButton* btnAbbrechen;
};

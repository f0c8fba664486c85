#pragma once

#include "print/mm_printer.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPageLayout>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

// The print preview: a print job laid out exactly as a printer with the given paper would
// print it, one page at a time on its paper with margins and shadow. Only the page shown is
// kept: turning a page or zooming lays the job out again, so a list of thousands of pages
// costs the memory of one. Paging with the
// buttons or Page Up/Down, zoom with the list or +/-. "Drucken" closes the window with
// Accepted, so the caller can print what was shown.
class TfrmMMVorschau : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMMVorschau(QWidget* parent = nullptr);
    ~TfrmMMVorschau() override;

    // Lays the job out on the paper of `layout` and shows page 1. False when the job failed.
    bool ShowJob(TMMPrinter& printer, const TMMPrintJob& job, const QPageLayout& layout);

    int AktSeite() const { return fSeite; }
    int SeitenZahl() const { return fSeitenZahl; }
    void SetSeite(int n);
    void NextPage() { SetSeite(fSeite + 1); }
    void PrevPage() { SetSeite(fSeite - 1); }

    // Zoom in percent: 100 is the paper at 96 dots per inch.
    int Zoom() const { return fZoom; }
    void SetZoom(int percent);
    void ZoomIn();
    void ZoomOut();

    // The current page as shown: paper, margins, shadow and print.
    QImage PageImage() const { return fShown; }

    static const QList<int>& ZoomSteps();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void relayout();
    void updateControls();

    TMMPrinter* fPrinter = nullptr;
    TMMPrintJob fJob;
    QPageLayout fLayout;
    QImage fShown; // the current page, composed at the current zoom
    int fSeitenZahl = 0;
    int fSeite = 1;
    int fZoom = 100;

    QScrollArea* sbPage;
    QLabel* lblPage;
    QLabel* lblSeite;
    QPushButton* btnErste;
    QPushButton* btnZurueck;
    QPushButton* btnVor;
    QPushButton* btnLetzte;
    QComboBox* cbZoom;
    QPushButton* btnZoomOut;
    QPushButton* btnZoomIn;
    QPushButton* btnDrucken;
    QPushButton* btnSchliessen;
};

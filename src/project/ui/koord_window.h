#pragma once

#include "imports/koord_formats.h"
#include "print/mm_printer.h"
#include "project/ui/koord_grid_model.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class TfrmKoordImport;
class TfrmKoordDateiImport;

// The coordinate window "VORNA ISYBAU Koordinaten": the project's coordinate list in a grid
// to edit, delete, give flags from the imported point codes, save back into the project,
// print and export as CSV; and the starting point of the coordinate imports. Non-modal,
// created once; the main window shows it.
//
// Saving replaces the project's list only when the whole grid is sound: two rows with the
// same number or a cell whose text is no value stop it with a message that names the row,
// and the project keeps its list.
class TfrmKoord : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmKoord(QWidget* parent = nullptr);
    ~TfrmKoord() override;

    // Fills the grid from the project's list (sorted first).
    void LoadKoordToGrid();
    // Checks the grid and replaces the project's list with it; false (after the message) when
    // the grid cannot be saved.
    bool SaveToProjekt();
    // "Zeile löschen" on the current row, "Alle löschen".
    void KoordDelete();
    void KoordDeleteAll(bool ask);
    // "Punktcodes zuordnen".
    void SetPunktCodes();
    // "Drucken": saves, then the print dialog of the millimetre printer.
    void PrintKoord();
    // The printout onto a device (what PrintKoord prints); false when it failed.
    bool PrintKoordTo(TMMDevice& device);
    // "Export": saves, then writes the grid as CSV into the project folder. Returns the file
    // written, empty when nothing was written (the user was told why).
    QString ExportCSVKoord();
    // The CSV lines of the grid (header line and every row, the empty row included), without
    // line breaks.
    QStringList KoordCSVLines() const;
    // "Abbrechen": drops the changes of the grid and closes.
    void Abbrechen();
    // Saves the grid and opens the import window of a format.
    void ShowImport(TKoordFormat format);

    TKoordGridModel* Model() const { return fModel; }
    QTableView* Grid() const { return sgKoord; }
    TfrmKoordImport* TextImport() const { return fTextImport; }
    TfrmKoordDateiImport* DateiImport(TKoordFormat format) const;

    // The time that names the export file; tests fix it.
    std::function<QDateTime()> fClock;
    // The print dialog; tests replace it.
    std::function<bool(TMMPrinter&, const TMMPrintJob&)> fPrintDialog;

    QPushButton* btnSpeichern = nullptr;
    QPushButton* btnAbbrechen = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnZeileLoeschen = nullptr;
    QPushButton* btnAlleLoeschen = nullptr;
    QPushButton* btnPunktCodes = nullptr;
    QPushButton* btnDrucken = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnTextImport = nullptr;
    QPushButton* btnCSVImport = nullptr;
    QPushButton* btnXMLImport = nullptr;
    QPushButton* btnLandXMLImport = nullptr;
    QPushButton* btnGSIImport = nullptr;
    QLabel* lblAnzahl = nullptr;
    QMenu* pmGrid = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateCount();
    void setupPrinter(); // A4 with 20 mm margins, as every printout of the list
    void printJob(TMMPrinter& printer);
    void selectCell(int row, int column);

    TKoordGridModel* fModel;
    QTableView* sgKoord;
    TMMPrinter fPrinter;
    TfrmKoordImport* fTextImport = nullptr;
    TfrmKoordDateiImport* fDateiImport[5] = {};
    bool bInSaveToProjekt = false;
    // Something was typed, cleared or flagged in the grid since it was filled or saved.
    bool bGridEdited = false;
};

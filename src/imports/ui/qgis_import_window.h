#pragma once

#include "imports/qgis_import.h"

#include <QDialog>
#include <QList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;

// The window "Isybau QGIS Import": two pages, "Schächte" and "Haltungen", each with its file,
// its column assignment (spin edits 0 to 30, remembered in the ini file), its separator and
// a read-only view of the loaded file; below them the run's log. "Import Schächte" /
// "Import Haltungen" store every row of the file into the project's document (see
// imports/qgis_import.h) and then let the editor rebuild the tree, the name lists and the
// plan once (fAfterImport). The closing message counts what was inserted, changed, skipped
// and refused and lists the rows not taken; it says "erfolgreich" only when every row was.
class TfrmQGisImport : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmQGisImport(QWidget* parent = nullptr);
    ~TfrmQGisImport() override;

    // The controls of one page.
    struct TPage
    {
        QWidget* tab = nullptr;
        QLineEdit* edImport = nullptr; // edImportSchacht / edImportHaltung
        QPushButton* btnBrowse = nullptr;
        QPushButton* btnImport = nullptr; // btnImportSchacht / btnImportHaltung
        QPushButton* btnClose = nullptr;
        QPushButton* btnReset = nullptr; // "Demospalten laden"
        QList<QSpinBox*> aSpins;          // by TQGisSchachtCol / TQGisHaltungCol
        QComboBox* edSep = nullptr;       // edCSVSchachtSep / edCSVHaltungSep
        QComboBox* cbDurchmUnit = nullptr; // manholes only: unit of the diameter column
        QLineEdit* edDecSep = nullptr;    // "Dezimalseparator", read-only
        QLineEdit* edThSep = nullptr;     // "Tausenderseparator", read-only
        QCheckBox* chbIgnore1 = nullptr;  // "Zeile 1 ignorieren"
        QCheckBox* chbOverwrite = nullptr; // "Vorhandene Daten überschreiben"
        QCheckBox* chbNoCheck = nullptr;   // "Feldprüfungen ignorieren"
        QPlainTextEdit* mCSV = nullptr;    // mCSVSchacht / mCSVHaltung
        QLabel* lblRuler = nullptr;
        QLabel* lblStatus = nullptr;
    };

    // Loads the named file into the page's view; a missing file is logged and the view
    // keeps what it showed.
    void LoadFile(TQGisPage page, const QString& fileName);
    // "Import Schächte" / "Import Haltungen".
    TQGisRunResult ImportFile(TQGisPage page);
    // "Demospalten laden".
    void ResetColumns(TQGisPage page);
    // The page's settings as the controls show them, and the reverse.
    TQGisPageSettings Settings(TQGisPage page) const;
    void ShowSettings(TQGisPage page, const TQGisPageSettings& settings);
    // One tick of the timer: an import button is enabled exactly when its view holds a line
    // and its file edit is not blank.
    void EnableButtons();
    // A line in the log view and the program's log.
    void MyProt0(const QString& text);

    TPage& Page(TQGisPage page) { return page == qpSchacht ? fSchacht : fHaltung; }

    // Asks for a file (replaced by tests); an empty answer cancels.
    std::function<QString(const QString& dir)> fFileDialog;
    // After a run that changed the document: the editor rebuilds tree, name lists and plan.
    std::function<void()> fAfterImport;

    QTabWidget* pcPages = nullptr;
    QPlainTextEdit* mProt = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildPage(TQGisPage page);
    void readIni();
    void writeIni() const;

    TPage fSchacht;
    TPage fHaltung;
};

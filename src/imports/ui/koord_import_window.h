#pragma once

#include "imports/koord_formats.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class TKoordColMarker;
class TKoordGridModel;

// The coordinate import windows, opened from the coordinate window. Both read the chosen file
// once for the preview and again from disk when "Importieren" is pressed, take the points
// into the project's list (existing numbers only when "Vorhandene Punkte überschreiben" is
// ticked) and say at the end what was taken and what was left out, row by row.

// Imports a file into the project's list as the windows do: what was typed into the
// coordinate grid is saved into the list first (nothing happens when the grid cannot be
// saved; it says why); the file is read first, so a
// file that cannot be read changes nothing (not even with `deleteExisting`); then the list is
// emptied when asked, the points are taken, the coordinate window and the plan refresh and the
// report is shown. Returns what happened.
TKoordImportOutcome RunKoordImport(const QString& file, TKoordFormat format, const TKoordReadOptions& options,
                                   bool overwrite, bool deleteExisting);

// A file dialog as the import windows ask for it; tests answer it themselves.
using TKoordFileDialog =
    std::function<QString(const QString& title, const QString& dir, const QString& filter)>;

// What both import windows share: the file shown, "Datei öffnen", "Importieren",
// "Schliessen", "Vorhandene Punkte überschreiben" and the status row (caret and file).
class TfrmKoordImportBase : public QWidget
{
    Q_OBJECT

public:
    ~TfrmKoordImportBase() override;

    TKoordFileDialog fFileDialog;
    QString sFile; // the file shown

    QCheckBox* chbOverWriteKoord = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* lblStatus[3] = {};

protected:
    TfrmKoordImportBase(const QString& name, const QString& title, QWidget* parent);
    // The window's layout: the button row, the middle and the status row below it.
    void finishLayout(QLayout* buttons, QLayout* middle);
    // The caret position of a preview in the status row.
    void showCaret(const QPlainTextEdit* view);
    // The file dialog (or the test's answer) in the coordinate folder; empty when cancelled.
    QString askFile(const QString& title, const QString& filter);
    // Shows the first lines of a file in a preview; true when a line of the file holds a tab.
    bool showPreview(const QByteArray& bytes, QPlainTextEdit* view);
    // False, after telling the user, while no file is shown.
    bool fileChosen() const;
    void showEvent(QShowEvent* event) override;
};

// "Koordinaten importieren": fixed-column text files. The user defines where each value
// stands by first and last character position; the preview marks the columns in colour.
class TfrmKoordImport : public TfrmKoordImportBase
{
    Q_OBJECT

public:
    explicit TfrmKoordImport(QWidget* parent = nullptr);

    // "Datei öffnen": the dialog, then LoadKoordFile.
    void OpenKoordFile();
    // Shows a file in the preview; false (after a message) when it cannot be read.
    bool LoadKoordFile(const QString& file);
    // "Importieren".
    void ImportKoordFile();
    // The column layout on screen, and setting it.
    TKoordCol Cols() const;
    void SetCols(const TKoordCol& cols);
    // The layout on screen differs from the stored one.
    bool ChkColChange() const;
    // Stores the layout on screen into the settings and the ini file.
    void SaveCols();
    // "Demospalten laden" (asks first).
    void LoadDemoCols();

    QPlainTextEdit* mKoord = nullptr;
    QLabel* lblRuler = nullptr;
    QLabel* lblTabs = nullptr;
    QLabel* lblSeparators = nullptr;
    QPushButton* btnDemo = nullptr;
    QPushButton* btnPunktCodes = nullptr;
    // First and last position of each of the thirteen fields, in the order of the settings.
    QSpinBox* seFirst[13] = {};
    QSpinBox* seLast[13] = {};

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showPunktCodes();
    TKoordColMarker* fMarker = nullptr;
};

// The imports of whole files: CSV (with its field assignment), the points of ISYBAU XML
// files, LandXML and Leica GSI. The preview shows the points as they would be taken, the log
// what the reader counted and every row it left out.
class TfrmKoordDateiImport : public TfrmKoordImportBase
{
    Q_OBJECT

public:
    TfrmKoordDateiImport(TKoordFormat format, QWidget* parent = nullptr);

    TKoordFormat Format() const { return fFormat; }
    void OpenFile();
    // Reads a file into the preview; false when it could not be read (the log says why).
    bool ReadFile(const QString& file);
    // "Importieren".
    void ImportFile();
    // The reading options on screen (CSV: the field assignment and separator).
    TKoordReadOptions Options() const;
    // CSV: writes the field assignment and the separator into the ini file.
    void SaveCSVOptions() const;
    // CSV: "Demospalten laden" (asks first).
    void LoadDemoCols();

    QPlainTextEdit* mXML = nullptr;  // the file's text
    QPlainTextEdit* mTest = nullptr; // the log
    QTableView* sgKoord = nullptr;   // the preview
    TKoordGridModel* fPreview = nullptr;
    QCheckBox* chbDeleteExist = nullptr;
    // CSV only.
    QList<QSpinBox*> seFields;
    QComboBox* edCSVSep = nullptr;
    QCheckBox* chbIgnore1 = nullptr;
    QPushButton* btnDemo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildCSVControls(class QGridLayout* grid);
    void saveCSVOptions(const TKoordReadOptions& options) const;
    void fieldChanged(int index);
    void loadCSVOptions();

    TKoordFormat fFormat;
    QList<int> fPrevious; // CSV: each spin edit's value before the last change
    bool bLoading = false;
};

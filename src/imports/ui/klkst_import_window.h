#pragma once

#include "imports/klkst.h"
#include "imports/ui/klkst_transfer.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class TfrmMain;

// The window "Isybau K-LK-ST Import": three file rows (types K, LK, ST), each loading its file
// into a read-only page, an import button per file, the counters of the last run and a log.
//
// An import run reads the lines of one page into the reader's record lists (any record kind
// from any page) and then turns every record whose name the project does not hold into an
// object through the object editor. The lists live as long as the window, so the LK file
// imported after the K file finds the K file's manholes. The header pair goes into the edits
// of the administration frame; the user stores it there. The run ends with a summary that
// says "erfolgreich" only when nothing was refused or left out.
class TfrmKLKSTImport : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmKLKSTImport(TfrmMain* main, QWidget* parent = nullptr);
    ~TfrmKLKSTImport() override;

    // Shows the window modally.
    void Execute();

    // Loads the file named in the edit of page `page` (0 K, 1 LK, 2 ST) into its view; a file
    // that is not there is logged and the view keeps what it showed.
    void LoadFile(int page);
    // One import run over the lines of page `page`. Returns the summary of the transfer (empty
    // when nothing was transferred: an empty view, a malformed file).
    TKLKSTSummary ImportPage(int page);
    // Enables each import button while its view holds lines and its edit names a file.
    void TimerTick();
    // A line into the log view and the program log.
    void MyProt0(const QString& text);

    TKLKSTReader uReader;
    TKLKSTSummary uLastSummary;
    // The lines of each page's file as read: the import runs over these, not over the view's
    // text (the view turns a lone CR into a break and a no-break space into a blank).
    std::array<QStringList, 3> fLines;
    // Asks for a file to load (replaced by tests); empty cancels.
    std::function<QString(const QString& dir)> fFileDialog;

    std::array<QLineEdit*, 3> edImport{};    // edImportK, edImportLK, edImportST
    std::array<QPushButton*, 3> btnImport{}; // btnImportK, btnImportLK, btnImportST
    std::array<QPlainTextEdit*, 3> mView{};  // mK, mLK, mST
    QCheckBox* chbOverwriteAll = nullptr;    // "Vorhandene Daten überschreiben"
    QCheckBox* chbNoCheckATA = nullptr;      // "Feldprüfungen ignorieren"
    QLabel* lblRecAB = nullptr;
    QLabel* lblSchachtCnt = nullptr;
    QLabel* lblHaltCnt = nullptr;
    QLabel* lblTeilEinzugCnt = nullptr;
    QLabel* lblAPCnt = nullptr;
    QLabel* lblALCnt = nullptr;
    std::array<QLabel*, 8> lblSTCnt{};
    QTabWidget* pcFiles = nullptr;
    QPlainTextEdit* mProt = nullptr;
    QLabel* lblStatus = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showCounts();
    void browse(int page);

    TfrmMain* fMain;
};

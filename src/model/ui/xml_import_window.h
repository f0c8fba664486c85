#pragma once

#include "model/xml_import.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The window "XML Einlesen": reads a foreign ISYBAU file, shows it as raw text, as a read log
// with the counts and what it holds, and as a tree, and takes the chosen header sections into
// the program's document (see model/xml_import.h for the rules). The changes reach the
// project's file with the next project save.
//
// "Admin-Daten überschreiben" gates Liegenschaft, Verwaltung and Geometrie, "Datenkollektive
// überschreiben" the collection-wide values and the collectives; each section can be left
// out on its own.
class TfrmXMLRead : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmXMLRead(QWidget* parent = nullptr);
    ~TfrmXMLRead() override;

    // Shows the window modally; true when something was taken into the document.
    bool Execute();

    // "Datei öffnen": asks for a file and reads it. Cancelling changes nothing.
    void LoadXMLFile();
    // Reads a file; a file that cannot be read is reported with its line (message and log),
    // and the panes keep what they showed. Returns whether it was read.
    bool ReadFile(const QString& fileName);
    // "Importieren": takes the chosen sections into dmXML. Returns whether it did.
    bool ImportXMLFile();
    // The sections ticked at the moment.
    unsigned ChosenSections() const;
    // "label : value" into the log pane; the label goes to the program log.
    void AddReadLog(const QString& label, const QString& value);

    // Asks for the file to read (replaced by tests); an empty answer cancels.
    std::function<QString()> fFileDialog;
    // Run after a successful import: the editor reloads its header frames and returns to browse.
    std::function<void()> fAfterImport;

    QString sXMLFile;
    TXMLImportFile uImport;
    bool bImported = false;

    QPushButton* btnOpen = nullptr;
    QPushButton* btnImport = nullptr;
    QGroupBox* gbAdmin = nullptr;      // "Admin-Daten überschreiben"
    QGroupBox* gbKollektive = nullptr; // "Datenkollektive überschreiben"
    QCheckBox* cbLiegenschaft = nullptr;
    QCheckBox* cbVerwaltung = nullptr;
    QCheckBox* cbGeometrie = nullptr;
    QCheckBox* cbDatenkollektive = nullptr;
    QCheckBox* cbKennungen = nullptr;
    QPlainTextEdit* memoRaw = nullptr; // "XML-Rohdaten"
    QPlainTextEdit* memoLog = nullptr; // "Log"
    QTreeWidget* tvXML = nullptr;      // "Eingelesen"
    QLabel* lblFile = nullptr;
    QTimer* tmrEnable = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTree();
    void addTreeNode(const TXMLNode& element, QTreeWidgetItem* parent);
    void enableImport();
    void sectionsOffered();
};

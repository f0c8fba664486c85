#pragma once

#include "checks/plausi.h"
#include "model/xml_dom.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QLabel;
class QPushButton;
class QTreeWidget;

// The window "Plausibilitätsprüfung": runs the content checks over the document and lists
// the findings, sortable by level, code and object (a click on a column header). A double
// click on a finding selects its object in the tree and shows it in the editor; "Als CSV
// speichern" writes the list. The window is made once and shown again; each showing checks
// anew.
class TfrmPlausi : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmPlausi(QWidget* parent = nullptr);
    ~TfrmPlausi() override;

    // Sources. Unset: dmXML's document, the tolerances of the program's ini file, the file
    // dialog for the CSV file.
    std::function<TXMLNode()> fRoot;
    std::function<TPlausiTol()> fTol;
    std::function<QString(const QString& suggestion)> fAskCSVFile;
    // A double click on a finding of this object (Objektbezeichnung, Objektart).
    std::function<void(const QString& nummer, int objektart)> fSelectObject;
    // After every check, with its findings (the plan draws the objects with a Fehler).
    std::function<void(const QList<TPlausiFund>& funde)> fChecked;

    // Runs the checks and shows the findings.
    void Pruefen();
    // Writes the findings shown to a CSV file chosen by the user; false when nothing was written.
    bool SaveCSV();
    // Selects the object of the finding in a row of the list (as a double click does).
    void SelectRow(int row);

    const QList<TPlausiFund>& Funde() const { return fFunde; }

    QTreeWidget* lvFunde = nullptr;
    QLabel* lblSumme = nullptr;
    QPushButton* btnPruefen = nullptr;
    QPushButton* btnCSV = nullptr;
    QPushButton* btnSchliessen = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<TPlausiFund> fFunde;
};

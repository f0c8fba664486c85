#pragma once

#include "model/xml_dom.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeView;
class TXMLTextTreeModel;

// The window "XML": the ISYBAU document as text (with a search) and as a tree, the object
// counts, and "Formatieren", which re-indents the document. It is opened modally from the
// main window and shows the document as it is at that moment.
class TfrmXML : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmXML(QWidget* parent = nullptr);
    ~TfrmXML() override;

    // Rebuilds the tree view from a document (one node per element that has content; a
    // text-only element shows "name = value").
    void XML2Tree(const TXMLDocument& document, QTreeView* tree);
    // The search: counts the hits of the search text, moves to a hit (-1 previous, 0 first,
    // +1 next with wrap-around) and shows the labels.
    void SetSeekCnt();
    void SetSeekPos(int direction);
    void SetSeekLbls();
    // The object counts of the document.
    void CntATAs();
    // Re-indents the document and shows it again.
    void Formatieren();
    // Shows the document again: text, tree, search from the first hit, counts.
    void Reload();

    QStringList slSeeks;
    QString sSeekStr;
    bool bSeekDone = false; // false: the next SetSeekCnt counts whatever the text
    int iSeekPos = 0;
    int iNodes = 0;

    QTabWidget* pcXML = nullptr;
    QWidget* tsMemo = nullptr;
    QWidget* tsTree = nullptr;
    QPlainTextEdit* memoXML = nullptr;
    QLineEdit* edSeek = nullptr;
    QPushButton* btnSeekPrev = nullptr;
    QPushButton* btnSeekNext = nullptr;
    QLabel* lblSeekCnt = nullptr;
    QLabel* lblSeekLine = nullptr;
    QPushButton* btnFormat = nullptr;
    QTreeView* tvXML = nullptr;
    // Schächte, APs, Sonderbauwerke, Haltungen, Leitungen, Rinnen, Gerinne.
    QList<QLabel*> lblCounts;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void seekEdited();

    TXMLTextTreeModel* fModel = nullptr;
};

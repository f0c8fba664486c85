/*
 * Shows a modal dialog reporting what the schema check found in a file that is already saved. It
 * gives an explanation with the file path and the number of problems, then one row per problem
 * with line, object and message. The dialog lives on the stack, so it and its child widgets are
 * freed once the user closes it.
 */
#include "editor/schema_problems.h"

#include "frame/ui/win_pos.h"

#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

void ShowSchemaProblems(QWidget* parent, const QString& file, const QList<TSchemaProblem>& problems)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmSchemaProblems"));
    dialog.setWindowTitle(QStringLiteral("Schemaprüfung"));
    dialog.resize(900, 450);
    auto* layout = new QVBoxLayout(&dialog);
    // The number shown is the list's size, so a problem reported twice counts twice.
    auto* text = new QLabel(QStringLiteral("Die gespeicherte Datei \"%1\" entspricht an %2 Stellen nicht dem "
                                           "ISYBAU-Schema 2013-02. Die Datei wurde trotzdem gespeichert; vor der "
                                           "Abgabe sollten die Stellen berichtigt werden.")
                                .arg(QDir::toNativeSeparators(file))
                                .arg(problems.size()),
                            &dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* list = new QTreeWidget(&dialog);
    list->setObjectName(QStringLiteral("lvProblems"));
    list->setHeaderLabels({QStringLiteral("Zeile"), QStringLiteral("Objekt"), QStringLiteral("Meldung")});
    list->setRootIsDecorated(false);
    list->setWordWrap(true);
    // A line of 0 or less leaves the first column empty instead of showing a number. Messages lose
    // surrounding whitespace.
    for (const TSchemaProblem& p : problems)
        list->addTopLevelItem(new QTreeWidgetItem(
            {p.iLine > 0 ? QString::number(p.iLine) : QString(), p.sObjekt, p.sMessage.trimmed()}));
    // The message column takes the remaining width. Line and object columns are sized to their
    // longest entry, after all rows are filled.
    list->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    list->resizeColumnToContents(0);
    list->resizeColumnToContents(1);
    layout->addWidget(list, 1);
    auto* close = new QPushButton(QStringLiteral("Schließen"), &dialog);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    // The position is restored before exec and saved after exec returns.
    LoadWinPos(&dialog);
    dialog.exec();
    SaveWinPos(&dialog);
}

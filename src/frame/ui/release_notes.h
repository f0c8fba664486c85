#pragma once

#include <QDialog>

class QPrinter;
class QPushButton;
class QTextEdit;

// The release notes built into the program: versions newest first, each a line
// "<version> <date>" followed by one line "- <change>" per change.
QString BuiltInReleaseNotes();

// The release notes window ("Versionsinformationen"). Shows the given text; without one it
// reads doc/Version.Txt below the program folder.
class TwVersionsinfo : public QDialog
{
    Q_OBJECT

public:
    TwVersionsinfo(QWidget* owner, const QString& text);

    // Prints the notes as the job "Vorna Versionsinformationen".
    void Print(QPrinter& printer);

    QTextEdit* reVersion = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnDrucken = nullptr;

private:
    void loadFile();
    void print();
};

// Opens the release notes window modally over `owner`.
void ShowVersionsInfo(QWidget* owner, const QString& text);

#pragma once

#include "model/ui/isy_fld.h"

#include <QFrame>
#include <QHash>
#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class TfraXML;
class TVelaSnglBtns;

// The common frame of the header sections (Identifikation, Admin-Metadaten, Datenkollektive,
// Kollektiv): the navigator at the top with "Ändern", "Speichern" and "Abbrechen" only, a
// heading and a scroll box with the section's inputs.
//
// A change the user makes puts the section into the edit state: the navigator shows
// "Speichern" and "Abbrechen", the object tree locks (work state wsEdit) and the project
// counts as changed. Values put in by the program never do: the inputs report only what was
// typed or chosen. "Speichern" checks the values (CheckBeforePost) and stores them (Post);
// "Abbrechen" shows the document's values again.
class TfraHeader : public QFrame
{
    Q_OBJECT

public:
    TfraHeader(const QString& name, const QString& heading, QWidget* parent = nullptr);
    ~TfraHeader() override;

    // The object tree that owns the work state; absent while a frame is used on its own.
    void SetTree(TfraXML* tree) { fTree = tree; }
    // Stores the shown values into the document (what "Speichern" does after its checks).
    void Post();

    TVelaSnglBtns* VelaSnglBtns1 = nullptr;
    QLabel* lblHeading = nullptr;
    QScrollArea* sbContent = nullptr;
    // The scroll box's widget: the heading and the section's inputs or panels.
    QWidget* pnlContent = nullptr;

protected:
    // A grid for label, mandatory mark and input on `host`.
    static QGridLayout* MakeGrid(QWidget* host);
    // Below the heading of the scroll box: a grid whose inputs are children of pnlContent,
    // or a widget.
    QGridLayout* AddGrid();
    void AddToContent(QWidget* widget);
    // A labelled input in the next row of `grid`, parented to the grid's widget. Entering it
    // shows `help` in the help panel.
    QLineEdit* AddEdit(QGridLayout* grid, const QString& name, const QString& label, bool pflicht,
                       const TIsyFldHelp& help);
    // A drop-down of a reference list: an empty entry (no value) and the label of each value.
    QComboBox* AddRefCombo(QGridLayout* grid, const QString& name, const QString& label, const QString& table,
                           const TIsyFldHelp& help);
    void AddSubHeading(QGridLayout* grid, const QString& text);
    static QString ComboValue(const QComboBox* combo);
    // Selects the entry of `value`; a value the list does not know is added, so it is kept.
    static void SetComboValue(QComboBox* combo, const QString& value);

    // The edit state after a change by the user.
    void UserChanged();
    // Clears the field catalogue's changed flag (after loading or storing).
    static void ClearChanged();
    // A typed date in `edit`: shown as the document writes it, or refused with a message.
    static bool CheckDate(QLineEdit* edit, const QString& label);
    // The same for a date text, which becomes the document's notation.
    static bool CheckDate(QString& text, const QString& label);

    virtual bool CheckBeforePost() { return true; }
    virtual void DoPost() = 0;
    // Shows the document's values again.
    virtual void Reload() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    TfraXML* fTree = nullptr;
    QHash<QObject*, TIsyFldHelp> fHelp;

private:
    // False, with the reason shown, while the document is one that must not be changed.
    bool documentWritable() const;

    void afterEdit();
    void afterCancel();
    void afterPost();
};

#pragma once

#include "project/koord.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

class TPunktCodes;

// The grid of the coordinate window as a table model: one row per coordinate and one empty
// row at the end, 27 columns (the row index, the numbers, the position, the codes, the nine
// use flags and the hints). The cells are made from the records when they are shown, so a
// list of 100,000 points costs no more than the records themselves.
//
// A cell holds what the user typed. A text that is a valid value goes straight into the
// record; one that is not (a letter in an easting) is kept as typed and shown on red, and
// the list cannot be saved until it is mended: TakeList names the first such cell. Values
// that are not given (no height, no accuracy class) show as empty cells, and an empty cell
// is "not given" again. Fields the grid does not show (the second height and diameter) stay
// in their records.
enum TKoordGridCol
{
    kcIndex,
    kcNummer,
    kcNummerImp,
    kcX,
    kcY,
    kcZ,
    kcCode,
    kcCodeImp,
    kcLage,
    kcHoehe,
    kcAlle,
    kcDeckel,
    kcSohle,
    kcAP,
    kcBauwerk,
    kcHaltung,
    kcLeitung,
    kcRinne,
    kcGerinne,
    kcBem,
    kcFS,
    kcKSTyp,
    kcTiefe,
    kcSM,
    kcDM,
    kcHM,
    kcHD,
    kcCount
};

// Header texts and widths of the columns, as the window and the export show them.
QString KoordColHeader(int column);
int KoordColWidth(int column);
// The check-box columns "Alle" ... "Gerinne".
bool IsKoordCheckColumn(int column);

// Why a grid cannot be saved, with the row (from 0) and column to select.
struct TKoordGridError
{
    int iRow = -1;
    int iColumn = kcNummer;
    QString sText;
};

class TKoordGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TKoordGridModel(QObject* parent = nullptr);

    // Fills the grid from a list (in list order) and adds the empty row.
    void SetKoords(const TKoordArray& list);
    // The list the grid holds, for saving: every row with a number, in grid order. False with
    // the reason when two rows share a number (trimmed, without regard to case) or a cell of
    // a row with a number holds a text that is no value; `list` is then untouched.
    bool TakeList(TKoordArray& list, TKoordGridError& error) const;

    // The text of a cell as the grid shows it (the export and the printout use it).
    QString CellText(int row, int column) const;
    // Sets a cell as if the user had typed the text. False for the index column.
    bool SetCellText(int row, int column, const QString& text);
    // A click on a check-box cell: "1" and "0" change places, an empty cell becomes "1",
    // another text stays.
    void ToggleCheck(int row, int column);

    void AppendRow();
    // Empties a row (it stays; without a number it is dropped when saving).
    void ClearRow(int row);
    // Only the empty row is left.
    void ClearAll();
    // "Punktcodes zuordnen" on every row with an import code; the number of flags set.
    int AssignPunktCodes(const TPunktCodes& codes);
    // Sets "Alle" on every row that holds data.
    void SetAllFlag(bool on);

    bool IsDuplicate(int row) const;
    bool IsEmptyRow(int row) const { return fRows.at(row).bLeer; }
    // Rows with a number.
    int NumberedRows() const;
    const TKoord& Koord(int row) const { return fRows.at(row).k; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    bool bReadOnly = false;

Q_SIGNALS:
    // The number of rows with a number may have changed.
    void CountChanged();

private:
    struct TRow
    {
        TKoord k;
        QHash<int, QString> raw; // cells whose text is no value, as typed
        bool bLeer = true;       // never filled: every cell shows empty
    };
    static TRow emptyRow();
    static QString key(const TRow& row);
    void countKey(const TRow& row, int delta);
    void emitRow(int row);

    QList<TRow> fRows;
    QHash<QString, int> fKeys; // number (trimmed, upper case) -> rows holding it
};

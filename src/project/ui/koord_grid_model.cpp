/*
 * Presents the coordinate list as a Qt table. fRows holds one TRow per grid line, and a single
 * empty row always ends the list. Each TRow is a TKoord record, the raw texts of cells that did
 * not parse, and an empty marker. The column helpers map each column to a pointer to the record
 * field it edits: CellText renders a cell from that field, SetCellText parses typed text back into
 * it, and data, setData and flags wrap both for the view's roles. fKeys counts how many rows hold
 * each normalized number, so every number change must pass through countKey. TakeList checks for
 * duplicates and raw cells before it hands the records out for saving.
 */
#include "project/ui/koord_grid_model.h"

#include "frame/conversions.h"
#include "geometry/derivations.h"
#include "graphics/geo_types.h"
#include "imports/koord_import.h"
#include "model/xml_document.h"

#include <QBrush>
#include <QColor>

#include <cmath>

namespace {

// One column of the grid: its header as UTF-8 text and its width, read by KoordColHeader and
// KoordColWidth.
struct TColDef
{
    const char* sHeader;
    int iWidth;
};

// Indexed by TKoordGridCol, so the entries must stay in enum order; with the size fixed at
// kcCount, a surplus entry is a compile error.
const TColDef caCols[kcCount] = {
    {"+", 25},
    {"PNr.ISYBAU", 190},
    {"PNr.Import", 190},
    {"X Rechtswert", 90},
    {"Y Hochwert", 90},
    {"Z Höhe", 80},
    {"Code", 45},
    {"Code.Import", 45},
    {"Lagegenauigkeit", 45},
    {"Höhengenauigkeit", 45},
    {"Alle", 50},
    {"Deckel", 50},
    {"Sohle", 50},
    {"AP", 50},
    {"Bauwerk", 50},
    {"Haltung", 50},
    {"Leitung", 50},
    {"Rinne", 50},
    {"Gerinne", 50},
    {"Bemerkung", 130},
    {"Folgeschacht", 105},
    {"KS-Typ", 55},
    {"Schachttiefe", 70},
    {"Schachtmaterial", 105},
    {"Schacht Durchmesser", 125},
    {"Haltung Material", 105},
    {"Haltung Durchmesser", 125},
};

// Numbers of this length do not fit an ISYBAU object name; the grid shows them in blue.
constexpr int ciLongNummer = 31;

// checkField gets a kind by subtracting kcDeckel, so the eight columns kcDeckel..kcGerinne must
// match the point-code kinds one to one.
static_assert(kcGerinne - kcDeckel + 1 == TPunktCodes::pcCount,
              "the flag columns follow the point-code kinds");

// The flag of a check-box column; the point-code flags stand in the order of their kinds.
bool TKoord::*checkField(int c)
{
    // Only for check columns: kcAlle maps to IstAll, kcDeckel to kind 0, kcSohle to kind 1 and so
    // on; any other column yields a kind out of range, so callers test IsKoordCheckColumn first.
    return c == kcAlle ? &TKoord::IstAll : TPunktCodes::Flag(TPunktCodes::TKind(c - kcDeckel));
}

// Columns backed by a double; nullptr tells CellText and SetCellText to try the next kind of
// field.
double TKoord::*floatField(int c)
{
    switch (c) {
    case kcX:
        return &TKoord::dX;
    case kcY:
        return &TKoord::dY;
    case kcZ:
        return &TKoord::dZ;
    case kcTiefe:
        return &TKoord::dTiefe;
    default:
        return nullptr;
    }
}

// Columns backed by a qint32, where -1 stands for an empty cell; a non-null result also
// right-aligns the column and makes TakeList ask for a whole number.
qint32 TKoord::*intField(int c)
{
    switch (c) {
    case kcLage:
        return &TKoord::iLagegenauigkeitsstufe;
    case kcHoehe:
        return &TKoord::iHoehengenauigkeitsstufe;
    case kcDM:
        return &TKoord::iDM;
    case kcHD:
        return &TKoord::iHD;
    default:
        return nullptr;
    }
}

// Columns stored as plain text; any typed text is valid for them, so these columns never get a raw
// entry.
QString TKoord::*textField(int c)
{
    switch (c) {
    case kcNummer:
        return &TKoord::sNummer;
    case kcNummerImp:
        return &TKoord::sNummerImp;
    case kcCode:
        return &TKoord::sPunktattributAbwasser;
    case kcCodeImp:
        return &TKoord::sPCodeImp;
    case kcBem:
        return &TKoord::sBem;
    case kcFS:
        return &TKoord::sNummerFS;
    case kcKSTyp:
        return &TKoord::sKSTyp;
    case kcSM:
        return &TKoord::sSM;
    case kcHM:
        return &TKoord::sHM;
    default:
        return nullptr;
    }
}

// What a cell of a column is called in messages.
QString valueLabel(int c)
{
    // The position columns get a plain word instead of their header, so "X Rechtswert" reads
    // "Rechtswert" in TakeList's message.
    switch (c) {
    case kcX:
        return QStringLiteral("Rechtswert");
    case kcY:
        return QStringLiteral("Hochwert");
    case kcZ:
        return QStringLiteral("Höhe");
    case kcTiefe:
        return QStringLiteral("Schachttiefe");
    default:
        return KoordColHeader(c);
    }
}

// The format SetCellText hands to ReadKoordNumber: the program's decimal separator, with a space
// as thousands separator.
TKoordNumberFormat gridNumbers()
{
    TKoordNumberFormat f;
    f.cDecimal = FormatSettings().DecimalSeparator;
    f.cThousand = QLatin1Char(' ');
    return f;
}

} // namespace

QString KoordColHeader(int column)
{
    // An out-of-range column gives an empty header; the table text is read as UTF-8 so the umlauts
    // in the headers come through.
    return column >= 0 && column < kcCount ? QString::fromUtf8(caCols[column].sHeader) : QString();
}

bool IsKoordCheckColumn(int column)
{
    // Relies on kcAlle..kcGerinne being contiguous: nine columns, "Alle" plus the eight point-code
    // flags.
    return column >= kcAlle && column <= kcGerinne;
}

int KoordColWidth(int column)
{
    return column >= 0 && column < kcCount ? caCols[column].iWidth : 0;
}

TKoordGridModel::TKoordGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // The grid always ends in one empty row for typing new points, and SetKoords keeps it, so
    // fRows is never empty; the whole-column dataChanged ranges below depend on that.
    fRows.append(emptyRow());
}

// A blank record with bLeer set; it has no key, so adding or replacing such a row leaves fKeys
// alone.
TKoordGridModel::TRow TKoordGridModel::emptyRow()
{
    TRow row;
    EmptyKoord(row.k);
    row.bLeer = true;
    return row;
}

// The duplicate key: the number trimmed and upper-cased, so " p12" and "P12 " collide; empty rows
// and rows without a number give an empty key and are never counted.
QString TKoordGridModel::key(const TRow& row)
{
    return row.bLeer ? QString() : row.k.sNummer.trimmed().toUpper();
}

// Keeps fKeys as a count of rows per key. Each change to a row's number must be bracketed by
// countKey(row, -1) before and countKey(row, 1) after, or IsDuplicate and NumberedRows drift; a
// count reaching 0 removes the key, so fKeys.size() is the number of distinct numbers.
void TKoordGridModel::countKey(const TRow& row, int delta)
{
    const QString k = key(row);
    if (k.isEmpty())
        return;
    int& n = fKeys[k];
    n += delta;
    if (n <= 0)
        fKeys.remove(k);
}

void TKoordGridModel::SetKoords(const TKoordArray& list)
{
    // A reset, since every row and count is rebuilt; the window marks edits only on dataChanged
    // and row inserts or removals, so a load by itself does not mark the grid edited.
    beginResetModel();
    fRows.clear();
    fKeys.clear();
    fRows.reserve(list.size() + 1);
    fKeys.reserve(list.size());
    for (const TKoord& k : list) {
        TRow row;
        row.k = k;
        row.bLeer = false;
        // Either number stands in for the other when it is missing, as the grid shows them;
        // saving takes them as shown.
        if (row.k.sNummer.isEmpty())
            row.k.sNummer = row.k.sNummerImp;
        else if (row.k.sNummerImp.isEmpty())
            row.k.sNummerImp = row.k.sNummer;
        // Counted after the fill-in above, so a record that has only an import number is keyed by
        // it.
        countKey(row, 1);
        fRows.append(std::move(row));
    }
    // Puts the trailing empty row back after the list.
    fRows.append(emptyRow());
    endResetModel();
    Q_EMIT CountChanged();
}

bool TKoordGridModel::TakeList(TKoordArray& list, TKoordGridError& error) const
{
    // Duplicates first: the pair of rows that share a number, named as the grid shows them.
    if (fKeys.size() < NumberedRows()) {
        // Reached only when some key counts more than once, i.e. the summed counts exceed the
        // distinct keys; e.g. "A1" in two rows and "B7" in one give 2 < 3. The scan reports the
        // first row whose key was seen before: rows at index 0 and 3 sharing "A1" give "Zeilen 1 :
        // 4" and select index 3.
        QHash<QString, int> first;
        for (int r = 0; r < fRows.size(); ++r) {
            const QString k = key(fRows.at(r));
            if (k.isEmpty())
                continue;
            const auto it = first.constFind(k);
            if (it != first.cend()) {
                error.iRow = r;
                error.iColumn = kcNummer;
                error.sText =
                    QStringLiteral(
                        "Es gibt doppelte Punktnummern  [%1] in den Zeilen %2 : %3. Die Koordinaten "
                        "können so nicht gespeichert werden.")
                        .arg(fRows.at(r).k.sNummer.trimmed())
                        .arg(it.value() + 1)
                        .arg(r + 1);
                return false;
            }
            first.insert(k, r);
        }
    }
    // Only rows with a key are kept; a row without a number is dropped even if its other cells
    // hold values.
    TKoordArray result;
    result.reserve(fRows.size());
    for (int r = 0; r < fRows.size(); ++r) {
        const TRow& row = fRows.at(r);
        if (key(row).isEmpty())
            continue;
        // Starts at kcX because the two number columns are text fields and never hold raw text;
        // the first raw cell of the first keyed row wins, and check columns are skipped since
        // their stray text only leaves the flag off.
        for (int c = kcX; c < kcCount; ++c) {
            const auto it = row.raw.constFind(c);
            if (it == row.raw.cend() || IsKoordCheckColumn(c))
                continue;
            error.iRow = r;
            error.iColumn = c;
            error.sText = QStringLiteral("Zeile %1: %2 '%3' ist keine %4")
                              .arg(r + 1)
                              .arg(valueLabel(c), it.value(),
                                   intField(c) ? QStringLiteral("ganze Zahl") : QStringLiteral("Zahl"));
            return false;
        }
        // The saved number is trimmed; the import number and the other texts go out as typed.
        TKoord k = row.k;
        k.sNummer = k.sNummer.trimmed();
        result.append(std::move(k));
    }
    // list is assigned only here, so every failure above leaves the caller's list as it was.
    list = std::move(result);
    return true;
}

QString TKoordGridModel::CellText(int r, int c) const
{
    if (r < 0 || r >= fRows.size() || c < 0 || c >= kcCount)
        return QString();
    // The index column comes from the position, counted from 1, and shows even on empty rows.
    if (c == kcIndex)
        return QString::number(r + 1);
    const TRow& row = fRows.at(r);
    if (row.bLeer)
        return QString();
    // A raw text wins over the record, so the cell keeps showing what was typed until it is
    // mended.
    const auto it = row.raw.constFind(c);
    if (it != row.raw.cend())
        return it.value();
    const TKoord& k = row.k;
    if (QString TKoord::*f = textField(c))
        return k.*f;
    if (double TKoord::*f = floatField(c)) {
        const double v = k.*f;
        // A depth of 0.0 is how an empty depth cell is stored, so it shows empty; other floats are
        // empty when IsGivenValue rejects them.
        if (!IsGivenValue(v) || (c == kcTiefe && v == 0.0))
            return QString();
        return FloatToString(3, v);
    }
    if (qint32 TKoord::*f = intField(c)) {
        const qint32 v = k.*f;
        // Negative values, including the -1 an empty cell stores, show as empty.
        return v < 0 ? QString() : QString::number(v);
    }
    if (IsKoordCheckColumn(c))
        return k.*checkField(c) ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}

bool TKoordGridModel::SetCellText(int r, int c, const QString& text)
{
    // Same bounds as CellText, but the index column is refused as well.
    if (r < 0 || r >= fRows.size() || c <= kcIndex || c >= kcCount)
        return false;
    TRow& row = fRows[r];
    const bool wasLeer = row.bLeer;
    // Typing nothing into an empty row changes nothing and keeps it empty; any text makes it a
    // data row for good, and only ClearRow or a reload turns it back.
    if (row.bLeer) {
        if (text.isEmpty())
            return true;
        row.bLeer = false;
    }
    // The old number is un-counted before the record changes; the matching +1 follows once the
    // edit is done.
    countKey(row, -1);
    TKoord& k = row.k;
    // The cell's earlier invalid text is dropped first, so a valid entry clears the red mark and
    // an invalid one replaces it.
    row.raw.remove(c);
    if (QString TKoord::*f = textField(c)) {
        k.*f = text;
        if (c == kcCode) {
            // The code column also sets PntType: a parsed type from ptDMP on is kept, and any
            // other result leaves the point ptUnknown.
            const TPntType type = StrToPntType(text);
            k.PntType = type >= ptDMP ? type : ptUnknown;
        }
    } else if (double TKoord::*f = floatField(c)) {
        double v = 0.0;
        // Blank means not given: depth stores 0.0, other floats crFloatEmpty; text that
        // ReadKoordNumber cannot read is kept raw while the field keeps its last value.
        if (text.trimmed().isEmpty())
            k.*f = c == kcTiefe ? 0.0 : crFloatEmpty;
        else if (ReadKoordNumber(text, gridNumbers(), v))
            k.*f = v;
        else
            row.raw.insert(c, text);
    } else if (qint32 TKoord::*f = intField(c)) {
        bool ok = false;
        // E.g. " 3 " stores 3, "" stores -1, and "3a" stays raw with the old value left in the
        // record.
        const int v = text.trimmed().toInt(&ok);
        if (text.trimmed().isEmpty())
            k.*f = -1;
        else if (ok)
            k.*f = v;
        else
            row.raw.insert(c, text);
    } else if (IsKoordCheckColumn(c)) {
        // Only "1" and "0" are flag values; anything else clears the flag and is kept raw, which
        // data() shows as a partial box.
        if (text == QLatin1String("1") || text == QLatin1String("0"))
            k.*checkField(c) = text == QLatin1String("1");
        else {
            k.*checkField(c) = false;
            row.raw.insert(c, text);
        }
    }
    countKey(row, 1);
    // Filling the empty row or changing a number also changes this row's look and possibly the
    // count of numbered rows; any other edit repaints just its own cell.
    if (wasLeer || c == kcNummer) {
        // A number changes which rows are duplicates: every row may need a new colour.
        Q_EMIT dataChanged(index(0, kcNummer), index(int(fRows.size()) - 1, kcNummer));
        emitRow(r);
        Q_EMIT CountChanged();
    } else {
        Q_EMIT dataChanged(index(r, c), index(r, c));
    }
    return true;
}

void TKoordGridModel::ToggleCheck(int r, int c)
{
    if (!IsKoordCheckColumn(c) || r < 0 || r >= fRows.size())
        return;
    // Works on the shown text: "1" becomes "0", "0" or an empty cell becomes "1", and a raw text
    // is left alone. An empty cell here means an empty row, which the edit then fills.
    const QString t = CellText(r, c);
    if (t == QLatin1String("1"))
        SetCellText(r, c, QStringLiteral("0"));
    else if (t == QLatin1String("0") || t.isEmpty())
        SetCellText(r, c, QStringLiteral("1"));
}

void TKoordGridModel::emitRow(int r)
{
    // Repaints every column of one row.
    Q_EMIT dataChanged(index(r, 0), index(r, kcCount - 1));
}

void TKoordGridModel::AppendRow()
{
    // The new empty row has no key, so fKeys and the count stay as they are.
    const int n = int(fRows.size());
    beginInsertRows(QModelIndex(), n, n);
    fRows.append(emptyRow());
    endInsertRows();
}

void TKoordGridModel::ClearRow(int r)
{
    if (r < 0 || r >= fRows.size())
        return;
    // The row stays in place as an empty row, so later rows and the index column keep their
    // numbers; its number leaves fKeys first, which may end a duplicate elsewhere.
    countKey(fRows.at(r), -1);
    fRows[r] = emptyRow();
    Q_EMIT dataChanged(index(0, kcNummer), index(int(fRows.size()) - 1, kcNummer));
    emitRow(r);
    Q_EMIT CountChanged();
}

void TKoordGridModel::ClearAll()
{
    // Goes through SetKoords, so the reset leaves exactly the one empty row and an empty fKeys.
    SetKoords(TKoordArray());
}

int TKoordGridModel::AssignPunktCodes(const TPunktCodes& codes)
{
    int count = 0;
    for (TRow& row : fRows) {
        if (row.bLeer)
            continue;
        // The import code is read from a kept raw text if there is one, otherwise from the record;
        // a row with a blank code is skipped.
        const QString code =
            (row.raw.contains(kcCodeImp) ? row.raw.value(kcCodeImp) : row.k.sPCodeImp).trimmed();
        if (code.isEmpty())
            continue;
        // Stray texts in the flag columns are dropped so the flags AssignFlags sets can show;
        // count sums its return values over all rows.
        for (int c = kcAlle; c <= kcGerinne; ++c)
            row.raw.remove(c);
        count += codes.AssignFlags(row.k, code);
    }
    if (!fRows.isEmpty())
        Q_EMIT dataChanged(index(0, kcAlle), index(int(fRows.size()) - 1, kcGerinne));
    return count;
}

void TKoordGridModel::SetAllFlag(bool on)
{
    // Empty rows are skipped so they stay empty.
    for (TRow& row : fRows) {
        if (row.bLeer)
            continue;
        row.raw.remove(kcAlle);
        row.k.IstAll = on;
    }
    Q_EMIT dataChanged(index(0, kcAlle), index(int(fRows.size()) - 1, kcAlle));
}

bool TKoordGridModel::IsDuplicate(int r) const
{
    // r must be a valid row index.
    const QString k = key(fRows.at(r));
    return !k.isEmpty() && fKeys.value(k) > 1;
}

int TKoordGridModel::NumberedRows() const
{
    // Sums the counts in fKeys instead of scanning rows: two rows "A1" and one row "B7" give 3.
    int n = 0;
    for (auto it = fKeys.cbegin(); it != fKeys.cend(); ++it)
        n += it.value();
    return n;
}

int TKoordGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: child indexes have no rows or columns.
    return parent.isValid() ? 0 : int(fRows.size());
}

int TKoordGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kcCount;
}

QVariant TKoordGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int r = index.row();
    const int c = index.column();
    switch (role) {
    // Check columns show no text, only their box; EditRole and CellText still carry the text.
    case Qt::DisplayRole:
        if (IsKoordCheckColumn(c))
            return QVariant();
        return CellText(r, c);
    case Qt::EditRole:
        return CellText(r, c);
    case Qt::CheckStateRole: {
        // Empty rows show no boxes at all.
        if (!IsKoordCheckColumn(c) || fRows.at(r).bLeer)
            return QVariant();
        const QString t = CellText(r, c);
        return t == QLatin1String("1")   ? Qt::Checked
               : t == QLatin1String("0") ? Qt::Unchecked
                                         : Qt::PartiallyChecked; // another text: an inactive box
    }
    case Qt::TextAlignmentRole:
        if (floatField(c) || intField(c) || c == kcIndex)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    case Qt::BackgroundRole:
        // Grey index column, a red number cell for a duplicate, pink for a cell holding raw text;
        // check columns with raw text get no colour, since their partial box marks them.
        if (c == kcIndex)
            return QBrush(QColor(240, 240, 240));
        if (c == kcNummer && IsDuplicate(r))
            return QBrush(Qt::red);
        if (fRows.at(r).raw.contains(c) && !IsKoordCheckColumn(c))
            return QBrush(QColor(255, 200, 200));
        return QVariant();
    case Qt::ForegroundRole: {
        if (c != kcNummer || fRows.at(r).bLeer)
            return QVariant();
        const TKoord& k = fRows.at(r).k;
        // Tests run in order: a duplicate gets white text on its red background; then a number of
        // ciLongNummer characters or more is blue, before the mismatch test below.
        if (IsDuplicate(r))
            return QBrush(Qt::white);
        if (k.sNummer.size() >= ciLongNummer)
            return QBrush(Qt::blue);
        // Red: the point goes by another number than the one of its survey file.
        if (k.sNummer.trimmed() != k.sNummerImp.trimmed())
            return QBrush(Qt::red);
        return QVariant();
    }
    case Qt::ToolTipRole:
        if (c == kcNummer && IsDuplicate(r))
            return QStringLiteral("Diese Punktnummer gibt es mehrfach.");
        if (fRows.at(r).raw.contains(c) && !IsKoordCheckColumn(c))
            return QStringLiteral("Kein gültiger Wert: so kann die Liste nicht gespeichert werden.");
        return QVariant();
    default:
        return QVariant();
    }
}

bool TKoordGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // A read-only grid refuses every edit, whether typed or from a box.
    if (!index.isValid() || bReadOnly)
        return false;
    if (role == Qt::CheckStateRole) {
        if (!IsKoordCheckColumn(index.column()))
            return false;
        const QString t = CellText(index.row(), index.column());
        // A box holding raw text is not changed through its check state.
        if (t != QLatin1String("1") && t != QLatin1String("0") && !t.isEmpty())
            return false; // another text stays
        return SetCellText(index.row(), index.column(),
                           value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (role != Qt::EditRole)
        return false;
    return SetCellText(index.row(), index.column(), value.toString());
}

Qt::ItemFlags TKoordGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // In a read-only grid, and in the index column, cells can only be selected.
    if (bReadOnly || index.column() == kcIndex)
        return f;
    // A check box changes by a click or the space bar on its cell (the window toggles it),
    // not by typing.
    if (IsKoordCheckColumn(index.column()))
        return f;
    return f | Qt::ItemIsEditable;
}

QVariant TKoordGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return KoordColHeader(section);
    // Rows are numbered from 1, as in the index column.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QVariant();
}

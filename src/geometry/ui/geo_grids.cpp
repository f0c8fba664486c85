/*
 * Runs the object editor's three geometry pages: a points grid, an edges grid, and a polygon page
 * with a list of polygons beside a grid of the shown polygon's edges. Each grid is a TGeoGridView
 * over a TGeoGridModel of text lines; a cell editor (TGeoGridDelegate) hands its value through the
 * model's fOnEdit to TGeoGrids::cellEdited. cellEdited normalises numbers, loads coordinates for a
 * chosen number and keeps height differences, colours and captions current, then afterUserChange
 * re-enables buttons and emits Changed. Polygons live in arrPoly, and only the one whose UID is
 * sShownPolyUID is in the grid, so GridToArrPoly must write it back before another one is shown.
 * Edge grids hold three lines per edge (start, end, centre), and iBatch defers caption counting
 * during bulk steps.
 */
#include "geometry/ui/geo_grids.h"

#include "frame/conversions.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "geometry/derivations.h"
#include "model/reference_lists.h"
#include "model/ui/isy_fld.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSet>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Cells store numbers with the point as decimal separator; cellEdited turns a typed comma into it.
const QString csPoint = QStringLiteral(".");
// In a reference-list column the code "-1" means nothing is chosen: the grid shows it empty, and
// the drop-down stores an empty cell for it.
const QString csNoCode = QStringLiteral("-1");
const QString csHelpPanel = QStringLiteral("A-7-61 Geometriedaten");
const QString csHelpBem = QStringLiteral("Start und Ende sind Beginn und Ende einer Linie; Mitte ist ein Kreismittelpunkt");
// The names of the point roles of an edge, by TKanteType.
const QString casKanteType[] = {QStringLiteral("Unkonwn"), QStringLiteral("Start"), QStringLiteral("Ende"),
                                QStringLiteral("Mitte")};
// The Polygonart of a new polygon: an outer ring.
constexpr int ciNewPolygonArt = 2;
// "Knoten löschen" leaves at most this many (emptied) lines.
constexpr int ciKnotenLoeschenRows = 3;
// Room for the polygon list beside the polygon grid.
constexpr int ciPolyListWidth = 110;
// Fixed width of the Polygonart drop-down.
constexpr int ciPolygonartWidth = 450;
// The fixed cells are shaded as the header is.
const QColor ccFixedCell(240, 240, 240);

// What a column of a grid shows.
enum TGeoField
{
    gfCnt,
    gfTyp,
    gfNummer,
    gfX,
    gfY,
    gfZ,
    gfDiff,
    gfPA,
    gfLage,
    gfHoehe
};

// The points grid has no KanteTyp column, so from Nummer on its columns sit one to the left of the
// edge grids'.
constexpr TGeoField caKnotenFields[] = {gfCnt, gfNummer, gfX, gfY, gfZ, gfDiff, gfPA, gfLage, gfHoehe};
// Used for both edge grids, ggKanten and ggPolygone.
constexpr TGeoField caKantenFields[] = {gfCnt, gfTyp, gfNummer, gfX, gfY, gfZ, gfDiff, gfPA, gfLage, gfHoehe};

// Header text, column width in pixels, and whether the header marks the column with "*" (handed to
// TGeoHeader through Qt::UserRole).
struct TColumnDef
{
    const char* pHeader;
    int iWidth;
    bool bMandatory;
};

TColumnDef columnDef(TGeoField field)
{
    switch (field) {
    case gfCnt:
        return {"Nr", 25, false};
    case gfTyp:
        return {"KanteTyp", 80, false};
    case gfNummer:
        return {"Nummer", 190, false};
    case gfX:
        return {"Rechtswert", 90, true};
    case gfY:
        return {"Hochwert", 90, true};
    case gfZ:
        return {"Punkthoehe", 85, true};
    case gfDiff:
        return {"Hoehendifferenz", 100, false};
    case gfPA:
        return {"PA-Abwasser", 110, true};
    case gfLage:
        return {"Lagegenauigkeit", 110, false};
    case gfHoehe:
        return {"Hoehengenauigkeit", 110, false};
    }
    // Reached only for a value outside the enum.
    return {"", 0, false};
}

int columnCount(TGeoGrid grid)
{
    // 9 columns for the points grid, 10 for both edge grids.
    return grid == ggKnoten ? int(std::size(caKnotenFields)) : int(std::size(caKantenFields));
}

TGeoField fieldOf(TGeoGrid grid, int column)
{
    // A column outside the grid reads as gfCnt, which is fixed and has no text cell, so it is
    // neither shown as data nor editable.
    if (column < 0 || column >= columnCount(grid))
        return gfCnt;
    return grid == ggKnoten ? caKnotenFields[column] : caKantenFields[column];
}

int columnOf(TGeoGrid grid, TGeoField field)
{
    for (int c = 0; c < columnCount(grid); ++c)
        if (fieldOf(grid, c) == field)
            return c;
    // -1 when the grid lacks the field, e.g. gfTyp in the points grid.
    return -1;
}

bool isFixed(TGeoField field)
{
    // Computed columns: not editable and shaded like the header.
    return field == gfCnt || field == gfTyp;
}

bool isNumberField(TGeoField field)
{
    // These columns are right-aligned, hidden when their value is not given, and normalised when
    // typed.
    return field == gfX || field == gfY || field == gfZ || field == gfDiff;
}

// The reference list of a drop-down column; empty for the others.
QString listOf(TGeoField field)
{
    switch (field) {
    case gfPA:
        return QStringLiteral("V106");
    case gfLage:
        return QStringLiteral("V107");
    case gfHoehe:
        return QStringLiteral("V108");
    default:
        return QString();
    }
}

QString* cell(TGeoGridLine& line, TGeoField field)
{
    // Points into the line so the model can read and write one cell; null for the fixed columns,
    // which have no text.
    switch (field) {
    case gfNummer:
        return &line.sNummer;
    case gfX:
        return &line.sRechtswert;
    case gfY:
        return &line.sHochwert;
    case gfZ:
        return &line.sPunkthoehe;
    case gfDiff:
        return &line.sHoehendifferenz;
    case gfPA:
        return &line.sPunktattributAbwasser;
    case gfLage:
        return &line.sLagegenauigkeitsstufe;
    case gfHoehe:
        return &line.sHoehengenauigkeitsstufe;
    default:
        return nullptr;
    }
}

QString cellText(const TGeoGridLine& line, TGeoField field)
{
    // The const_cast only reuses cell(); nothing is written through it.
    const QString* text = cell(const_cast<TGeoGridLine&>(line), field);
    return text ? *text : QString();
}

// A number of a cell, written with the point; crFloatEmpty when empty or unreadable.
double cellNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return crFloatEmpty;
    // A value that IsGivenValue rejects also comes out as crFloatEmpty.
    const double value = StringToFloatPoints(trimmed, csPoint, crFloatEmpty);
    return IsGivenValue(value) ? value : crFloatEmpty;
}

bool lineFilled(const TGeoGridLine& line)
{
    // A line counts as filled only by a number, an easting or a northing; a line with just a
    // height or codes counts as empty for IsEmptyGrid and the tab counts.
    return !line.sNummer.trimmed().isEmpty() || IsGivenValue(cellNumber(line.sRechtswert)) ||
           IsGivenValue(cellNumber(line.sHochwert));
}

QString valueText(double value)
{
    // X, Y and Z loaded from the coordinate list all get ciXYPrec decimals.
    return IsGivenValue(value) ? FloatToStringPoints(ciXYPrec, value) : QString();
}

const TKoordArray& koordList()
{
    static const TKoordArray empty;
    // A static empty list stands in when there is no project, so callers can iterate without a
    // null check.
    return dmProjekt ? dmProjekt->arrKoord : empty;
}

TXMLNode docRoot()
{
    return dmXML ? dmXML->Root() : TXMLNode();
}

// The data lines an empty grid has.
int emptyRows(TGeoGrid grid)
{
    return grid == ggKnoten ? ciGeoKnotenEmptyRows : ciGeoKantenEmptyRows;
}

// The point of a line in the role of its position within an edge.
TKoord lineKoord(const TGeoGridLine& line, TKanteType type)
{
    TKoord k = GeoKoord(line);
    k.KanteType = type;
    return k;
}

QList<TKante> linesToKanten(const QList<TGeoGridLine>& lines)
{
    QList<TKante> kanten;
    // Steps by three lines; a last, incomplete group keeps what it has and leaves the rest empty:
    // 4 lines give two edges, the second with only its start.
    for (qsizetype row = 0; row < lines.size(); row += 3) {
        TKante k = EmptyKante();
        // The start point is the TKante's own TKoord base, so it is assigned through the base
        // reference.
        static_cast<TKoord&>(k) = lineKoord(lines.at(row), ktStart);
        if (row + 1 < lines.size())
            k.uKaEnde = lineKoord(lines.at(row + 1), ktEnde);
        if (row + 2 < lines.size())
            k.uKaMitte = lineKoord(lines.at(row + 2), ktMitte);
        kanten.append(k);
    }
    return kanten;
}

// The lines of points, each with the height difference to the line above.
QList<TGeoGridLine> kantenToLines(const QList<TKante>& kanten)
{
    QList<const TKoord*> koords;
    koords.reserve(3 * kanten.size());
    // The edges are flattened in start, end, centre order, so the start line of an edge gets its
    // height difference against the centre line of the edge before.
    for (const TKante& k : kanten)
        koords << &k << &k.uKaEnde << &k.uKaMitte;
    return GeoGridLines(koords);
}

} // namespace

// ---- model --------------------------------------------------------------------------------------

// The lines of one grid as a table: the texts of the cells, the row numbers and point roles,
// and the colours that tell how a coordinate cell fits the coordinate list.
class TGeoGridModel : public QAbstractTableModel
{
public:
    // What the coordinate list holds for the number of a line.
    struct TListed
    {
        // Whether the line's number was found in the project's coordinate list; the coordinates
        // count only then.
        bool bListed = false;
        double dX = 0.0;
        double dY = 0.0;
        double dZ = 0.0;
    };

    TGeoGridModel(TGeoGrid grid, QObject* parent) : QAbstractTableModel(parent), fGrid(grid)
    {
        // A new grid starts with its empty data lines.
        resize(emptyRows(grid));
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(fLines.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : ::columnCount(fGrid);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Out-of-range rows give no data, so the view never reads past fLines.
        if (!index.isValid() || index.row() >= fLines.size())
            return {};
        const int row = index.row();
        const TGeoField field = fieldOf(fGrid, index.column());
        const TGeoGridLine& line = fLines.at(row);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            if (field == gfCnt) {
                if (fGrid == ggKnoten)
                    return QString::number(row + 1);
                // Edge grids number only the start line of each edge: 0-based rows 3, 4 and 5 show
                // "2", "" and "".
                return row % 3 == 0 ? QString::number(row / 3 + 1) : QString();
            }
            if (field == gfTyp)
                return casKanteType[row % 3 + 1];
            const QString text = cellText(line, field);
            if (role == Qt::DisplayRole) {
                // A code "-1" is no choice, and a number that is not given shows nothing.
                if (!listOf(field).isEmpty() && text.trimmed() == csNoCode)
                    return QString();
                // Text that does not parse at all (crXError) stays visible so the user sees what
                // was typed; only a readable value that is not given is hidden.
                if (isNumberField(field) && !text.trimmed().isEmpty() && !IsGivenValue(cellNumber(text)) &&
                    StringToFloatPoints(text, csPoint, crXError) != crXError)
                    return QString();
            }
            // The edit role gets the raw text, so an editor starts from what the cell holds.
            return text;
        }
        case Qt::TextAlignmentRole:
            if (isNumberField(field))
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (isFixed(field))
                return ccFixedCell;
            // With the catch alarm on, filled Rechtswert and Hochwert cells turn red for every
            // point.
            if (fangAlarm(field, line))
                return QColor(Qt::red);
            return {};
        case Qt::ForegroundRole: {
            if (fangAlarm(field, line))
                return QColor(Qt::white);
            // Only coordinate cells are compared with the coordinate list.
            if (field != gfX && field != gfY && field != gfZ)
                return {};
            const TListed& listed = fListed.at(row);
            const double value = cellNumber(cellText(line, field));
            if (!listed.bListed || !IsGivenValue(value))
                return {};
            const double reference = field == gfX ? listed.dX : field == gfY ? listed.dY : listed.dZ;
            // A value within crGeoListedTolerance of the listed one is grey; one that differs more
            // is red; an unlisted or empty cell keeps the default colour.
            return std::fabs(value - reference) < crGeoListedTolerance ? QColor(Qt::gray) : QColor(Qt::red);
        }
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= ::columnCount(fGrid))
            return QAbstractTableModel::headerData(section, orientation, role);
        const TColumnDef def = columnDef(fieldOf(fGrid, section));
        if (role == Qt::DisplayRole)
            return QString::fromLatin1(def.pHeader);
        // TGeoHeader asks for this role to know which headers get the "*".
        if (role == Qt::UserRole)
            return def.bMandatory;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return isFixed(fieldOf(fGrid, index.column())) ? base : base | Qt::ItemIsEditable;
    }

    // A cell editor hands over a value: the grids decide what becomes of it.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Without a handler the edit is dropped; the model never writes itself, cellEdited writes
        // through setCell.
        if (!index.isValid() || role != Qt::EditRole || !fOnEdit)
            return false;
        return fOnEdit(index.row(), index.column(), value.toString());
    }

    const QList<TGeoGridLine>& lines() const { return fLines; }
    // Out of range gives an empty line, so callers with a row past the end read empty cells.
    TGeoGridLine line(int row) const { return row >= 0 && row < fLines.size() ? fLines.at(row) : TGeoGridLine(); }

    void setLines(QList<TGeoGridLine> lines)
    {
        beginResetModel();
        fLines = std::move(lines);
        // fListed is kept parallel to fLines; after a reset every line counts as unlisted until
        // refreshColours runs.
        fListed = QList<TListed>(fLines.size());
        endResetModel();
    }

    void setLine(int row, const TGeoGridLine& line)
    {
        // Does not grow the grid: callers resize first.
        if (row < 0 || row >= fLines.size())
            return;
        fLines[row] = line;
        Q_EMIT dataChanged(index(row, 0), index(row, ::columnCount(fGrid) - 1));
    }

    void setCell(int row, TGeoField field, const QString& text)
    {
        if (row < 0 || row >= fLines.size())
            return;
        // Signals only when the text really changes; a fixed field has no cell and changes
        // nothing.
        if (QString* c = cell(fLines[row], field); c && *c != text) {
            *c = text;
            const int column = columnOf(fGrid, field);
            Q_EMIT dataChanged(index(row, column), index(row, column));
        }
    }

    // Grows with empty lines or shrinks from the end.
    void resize(int rows)
    {
        rows = std::max(0, rows);
        const int now = int(fLines.size());
        if (rows > now) {
            beginInsertRows(QModelIndex(), now, rows - 1);
            fLines.resize(rows);
            // fListed grows and shrinks with fLines so a row index is valid in both.
            fListed.resize(rows);
            endInsertRows();
        } else if (rows < now) {
            beginRemoveRows(QModelIndex(), rows, now - 1);
            fLines.resize(rows);
            fListed.resize(rows);
            endRemoveRows();
        }
    }

    void setListed(int row, const TListed& listed)
    {
        if (row < 0 || row >= fListed.size())
            return;
        fListed[row] = listed;
        // Only the text colour depends on fListed, so only that role is refreshed.
        Q_EMIT dataChanged(index(row, 0), index(row, ::columnCount(fGrid) - 1), {Qt::ForegroundRole});
    }

    void setAllListed(QList<TListed> listed)
    {
        // A shorter list is padded with unlisted entries, a longer one cut to the line count.
        listed.resize(fLines.size());
        fListed = std::move(listed);
        if (!fLines.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(fLines.size()) - 1, ::columnCount(fGrid) - 1),
                               {Qt::ForegroundRole});
    }

    void setFang(bool fang)
    {
        // An unchanged state repaints nothing.
        if (fang == bFang)
            return;
        bFang = fang;
        if (!fLines.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(fLines.size()) - 1, ::columnCount(fGrid) - 1),
                               {Qt::ForegroundRole, Qt::BackgroundRole});
    }
    bool fang() const { return bFang; }

    // Set by TGeoGrids to cellEdited for its own grid; returns whether the value was taken.
    std::function<bool(int, int, const QString&)> fOnEdit;

private:
    bool fangAlarm(TGeoField field, const TGeoGridLine& line) const
    {
        // Only filled X and Y cells raise the alarm colour; empty ones stay plain.
        return bFang && (field == gfX || field == gfY) && IsGivenValue(cellNumber(cellText(line, field)));
    }

    TGeoGrid fGrid;
    QList<TGeoGridLine> fLines;
    QList<TListed> fListed;
    bool bFang = false;
};

// ---- header and cell editors ----------------------------------------------------------------------

namespace {

// The header of a grid: the mandatory columns carry a "*" at their right end.
class TGeoHeader : public QHeaderView
{
public:
    explicit TGeoHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        // The section is drawn under a saved painter state, so the star is drawn with its own pen.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        if (!model() || !model()->headerData(logicalIndex, Qt::Horizontal, Qt::UserRole).toBool())
            return;
        painter->save();
        painter->setPen(palette().color(QPalette::ButtonText));
        // The star sits right-aligned, 4 px inside the section.
        painter->drawText(rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("*"));
        painter->restore();
    }
};

} // namespace

// The cell editors: a drop-down of the point numbers, drop-downs of the reference lists that
// put the code into the cell, and a line for the other cells.
class TGeoGridDelegate : public QStyledItemDelegate
{
public:
    TGeoGridDelegate(TGeoGrid grid, QStringListModel* numbers, QAbstractItemView* view)
        : QStyledItemDelegate(view), fGrid(grid), fNumbers(numbers), fView(view)
    {
    }

    // The editor open now, or null; a grid has at most one at a time.
    QWidget* editor() const { return fEditor; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TGeoField field = fieldOf(fGrid, index.column());
        QWidget* editor = nullptr;
        if (field == gfNummer) {
            // Editable, so any number can be typed; NoInsert keeps typed numbers out of the shared
            // list.
            auto* combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setModel(fNumbers);
            editor = combo;
        } else if (const QString table = listOf(field); !table.isEmpty()) {
            auto* combo = new QComboBox(parent);
            // Each item shows the label and carries the code; without modRef the list stays empty.
            if (modRef)
                for (const auto& [code, label] : modRef->Pairs(table))
                    combo->addItem(label, code);
            editor = combo;
        } else {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
        }
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setMaxVisibleItems(20);
            // A choice from the list goes into the cell at once, and the grid takes the focus.
            auto* self = const_cast<TGeoGridDelegate*>(this);
            connect(combo, &QComboBox::activated, self, [self, combo] {
                Q_EMIT self->commitData(combo);
                Q_EMIT self->closeEditor(combo, QAbstractItemDelegate::NoHint);
            });
        }
        // Remembered so CommitEditor and DiscardEditor can reach the open editor.
        fEditor = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = qobject_cast<QComboBox*>(editor);
        if (!combo) {
            QStyledItemDelegate::setEditorData(editor, index);
            return;
        }
        const QString text = index.data(Qt::EditRole).toString();
        if (combo->isEditable()) {
            // A number that is not in the list still shows, since setEditText keeps the typed
            // text.
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
            combo->setEditText(text);
        } else {
            // An empty cell selects the "-1" entry of the list when it has one.
            combo->setCurrentIndex(combo->findData(text.trimmed().isEmpty() ? csNoCode : text.trimmed()));
        }
        // Chosen by the user, the drop-down opens over the cell; a line chosen by the program
        // (a button that adds a line) does not open a list.
        if (fView && (fView->hasFocus() || fView->viewport()->hasFocus())) {
            // The editor may be gone by the time the deferred call runs; the guard turns that call
            // into nothing.
            const QPointer<QComboBox> guard(combo);
            // Deferred to the next turn of the event loop, so the list opens once the editor is
            // placed and shown.
            QTimer::singleShot(0, combo, [guard] {
                if (guard && guard->isVisible())
                    guard->showPopup();
            });
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* combo = qobject_cast<QComboBox*>(editor);
        if (!combo) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        QString value;
        if (combo->isEditable()) {
            // The number drop-down stores what is typed, trimmed.
            value = combo->currentText().trimmed();
        } else if (combo->currentIndex() >= 0) {
            value = combo->currentData().toString();
            // The "-1" entry stores an empty cell, as does a drop-down with nothing selected.
            if (value == csNoCode)
                value.clear();
        }
        // The value goes through the model's setData to cellEdited, which may refuse it.
        model->setData(index, value, Qt::EditRole);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // Forgets the editor before it is deleted, so editor() never returns a dying widget.
        if (editor == fEditor)
            fEditor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    TGeoGrid fGrid;
    QStringListModel* fNumbers;
    QPointer<QAbstractItemView> fView;
    // Mutable because createEditor and destroyEditor are const; QPointer clears itself when the
    // widget is destroyed.
    mutable QPointer<QWidget> fEditor;
};

// ---- view ---------------------------------------------------------------------------------------

TGeoGridView::TGeoGridView(TGeoGrid grid, QStringListModel* numbers, QWidget* parent)
    : QTableView(parent), fGrid(grid), fDelegate(new TGeoGridDelegate(grid, numbers, this))
{
    setItemDelegate(fDelegate);
    setHorizontalHeader(new TGeoHeader(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(ciGeoGridRowHeight);
    verticalHeader()->setMinimumSectionSize(ciGeoGridRowHeight);
    // All rows have one fixed height.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any way of reaching a cell opens its editor, including moving the current cell.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setWordWrap(false);
}

TGeoGridView::~TGeoGridView() = default;

QWidget* TGeoGridView::CellEditor() const
{
    return fDelegate ? fDelegate->editor() : nullptr;
}

void TGeoGridView::CommitEditor()
{
    if (QWidget* editor = CellEditor()) {
        // Commit first so the typed value passes through setModelData and cellEdited before the
        // editor closes.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TGeoGridView::DiscardEditor()
{
    // Closes without commit: what is typed is lost.
    if (QWidget* editor = CellEditor())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TGeoGridView::SelectLine(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    const EditTriggers triggers = editTriggers();
    // Moving the current cell from code would otherwise open an editor, since CurrentChanged is
    // one of AllEditTriggers; the triggers are restored after the move.
    setEditTriggers(triggers & ~QAbstractItemView::CurrentChanged);
    // The line is entered at its Nummer column.
    const int column = fGrid == ggKnoten ? ciColKnNummer : ciColKaNummer;
    setCurrentIndex(model()->index(row, column));
    scrollTo(currentIndex());
    setEditTriggers(triggers);
}

// ---- grids --------------------------------------------------------------------------------------

TGeoGrids::TGeoGrids(TfraATA* frame) : QObject(frame), fFrame(frame)
{
    setObjectName(QStringLiteral("GeoGrids"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    // One list of numbers, shared by the Nummer drop-downs of all three grids.
    fNumbers = new QStringListModel(this);
    buildKnoten();
    buildKanten();
    buildPolygone();
    // A tab chosen by the user: the help panel tells what the grids hold, and the numbers
    // offered follow the points of the grid now shown.
    connect(frame->pcGeo->tabBar(), &QTabBar::tabBarClicked, this, [this](int) {
        // Deferred until the click has been handled.
        QTimer::singleShot(0, this, [this] {
            showHelp();
            reloadNumbers();
        });
    });
    // Sets the buttons, captions and polygon panel for the object the frame shows now.
    InitGrids();
}

TGeoGrids::~TGeoGrids()
{
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

QToolButton* TGeoGrids::button(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Every button goes to btnGeoClick, which tells them apart by the sender.
    connect(b, &QToolButton::clicked, this, [this, b] { btnGeoClick(b); });
    return b;
}

namespace {

TGeoGridView* makeGrid(TGeoGrid grid, const char* name, QWidget* parent, TGeoGridModel* model,
                       QStringListModel* numbers)
{
    auto* view = new TGeoGridView(grid, numbers, parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    // Widths come from columnDef, in the grid's column order.
    for (int c = 0; c < columnCount(grid); ++c)
        view->setColumnWidth(c, columnDef(fieldOf(grid, c)).iWidth);
    return view;
}

QHBoxLayout* buttonRow(const QList<QToolButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (QToolButton* b : buttons)
        row->addWidget(b);
    row->addStretch(1);
    return row;
}

} // namespace

void TGeoGrids::buildKnoten()
{
    QWidget* page = fFrame->tsGeoKnoten;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    btnKnNeu = button(page, "btnKnNeu", QStringLiteral("Neu"), QStringLiteral("Neuer Knoten"));
    btnKnDuplizieren =
        button(page, "btnKnDuplizieren", QStringLiteral("Duplizieren"), QStringLiteral("Knoten duplizieren"));
    btnKnLoeschen = button(page, "btnKnLoeschen", QStringLiteral("Löschen"), QStringLiteral("Knoten löschen"));
    btnKnZeileLoeschen = button(page, "btnKnZeileLoeschen", QStringLiteral("Zeile löschen"),
                                QStringLiteral("Knoten einzelne Zeile löschen"));
    btnKnAPEinrechnen = button(page, "btnKnAPEinrechnen", QStringLiteral("AP auf Haltung"),
                               QStringLiteral("AP auf Haltung einrechnen"));
    layout->addLayout(buttonRow({btnKnNeu, btnKnDuplizieren, btnKnLoeschen, btnKnZeileLoeschen, btnKnAPEinrechnen}));
    auto* m = new TGeoGridModel(ggKnoten, this);
    sgGeoKnoten = makeGrid(ggKnoten, "sgGeoKnoten", page, m, fNumbers);
    // The model calls back with its own grid id, so cellEdited knows which grid was edited.
    m->fOnEdit = [this](int row, int column, const QString& text) { return cellEdited(ggKnoten, row, column, text); };
    layout->addWidget(sgGeoKnoten, 1);
    // Each move of the current cell shows the geometry help again.
    connect(sgGeoKnoten->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showHelp(); });
}

void TGeoGrids::buildKanten()
{
    QWidget* page = fFrame->tsGeoKanten;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    btnKaNeu = button(page, "btnKaNeu", QStringLiteral("Neue Kante"), QStringLiteral("Neue Kante"));
    btnKaLoeschen = button(page, "btnKaLoeschen", QStringLiteral("Kante löschen"), QStringLiteral("Kante löschen"));
    btnKaZeileLoeschen = button(page, "btnKaZeileLoeschen", QStringLiteral("Zeile löschen"),
                                QStringLiteral("Kante einzelne Zeile löschen"));
    layout->addLayout(buttonRow({btnKaNeu, btnKaLoeschen, btnKaZeileLoeschen}));
    auto* m = new TGeoGridModel(ggKanten, this);
    sgGeoKanten = makeGrid(ggKanten, "sgGeoKanten", page, m, fNumbers);
    m->fOnEdit = [this](int row, int column, const QString& text) { return cellEdited(ggKanten, row, column, text); };
    layout->addWidget(sgGeoKanten, 1);
    connect(sgGeoKanten->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showHelp(); });
}

void TGeoGrids::buildPolygone()
{
    QWidget* page = fFrame->tsGeoPolygone;
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);

    // The polygons of the object, one entry each.
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    btnPoNeu = button(page, "btnPoNeu", QStringLiteral("Neu"), QStringLiteral("Neues Polygon"));
    btnPoLoeschen = button(page, "btnPoLoeschen", QStringLiteral("Löschen"), QStringLiteral("Polygon löschen"));
    left->addLayout(buttonRow({btnPoNeu, btnPoLoeschen}));
    vstGeoPoly = new QListWidget(page);
    vstGeoPoly->setObjectName(QStringLiteral("vstGeoPoly"));
    vstGeoPoly->setFixedWidth(ciPolyListWidth);
    vstGeoPoly->setSelectionMode(QAbstractItemView::SingleSelection);
    left->addWidget(vstGeoPoly, 1);
    layout->addLayout(left);
    connect(vstGeoPoly, &QListWidget::currentItemChanged, this, &TGeoGrids::polygonChosen);

    // The polygon shown: its art, its edges.
    pnlGeoPolygon = new QWidget(page);
    pnlGeoPolygon->setObjectName(QStringLiteral("pnlGeoPolygon"));
    auto* right = new QVBoxLayout(pnlGeoPolygon);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->setSpacing(4);
    auto* label = new QLabel(QStringLiteral("Polygonart"), pnlGeoPolygon);
    cbPoPolygonart = new QComboBox(pnlGeoPolygon);
    cbPoPolygonart->setObjectName(QStringLiteral("cbPoPolygonart"));
    cbPoPolygonart->setFixedWidth(ciPolygonartWidth);
    if (modRef)
        for (const auto& [code, text] : modRef->Pairs(u"V105"))
            cbPoPolygonart->addItem(text, code);
    connect(cbPoPolygonart, &QComboBox::activated, this, [this] {
        // A choice from the list replaces an art that the list did not know.
        iShownArtUnlisted = -1;
        afterUserChange();
    });
    btnPoKanteNeu = button(pnlGeoPolygon, "btnPoKanteNeu", QStringLiteral("Neue Kante"),
                           QStringLiteral("Neue Kante im Polygon"));
    btnPoKanteLoeschen = button(pnlGeoPolygon, "btnPoKanteLoeschen", QStringLiteral("Kante löschen"),
                                QStringLiteral("Kante im Polygon löschen"));
    btnPoZeileLoeschen = button(pnlGeoPolygon, "btnPoZeileLoeschen", QStringLiteral("Zeile löschen"),
                                QStringLiteral("Kante einzelne Zeile im Polygon löschen"));
    head->addWidget(label);
    head->addWidget(cbPoPolygonart);
    head->addSpacing(8);
    head->addWidget(btnPoKanteNeu);
    head->addWidget(btnPoKanteLoeschen);
    head->addWidget(btnPoZeileLoeschen);
    head->addStretch(1);
    right->addLayout(head);
    auto* m = new TGeoGridModel(ggPolygone, this);
    sgGeoPolygone = makeGrid(ggPolygone, "sgGeoPolygone", pnlGeoPolygon, m, fNumbers);
    m->fOnEdit = [this](int row, int column, const QString& text) { return cellEdited(ggPolygone, row, column, text); };
    right->addWidget(sgGeoPolygone, 1);
    layout->addWidget(pnlGeoPolygon, 1);
    connect(sgGeoPolygone->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showHelp(); });
    // The polygon page starts with an empty grid and the art of a new polygon.
    EmptyPolyGrid();
}

TGeoGridView* TGeoGrids::view(TGeoGrid grid) const
{
    switch (grid) {
    case ggKnoten:
        return sgGeoKnoten;
    case ggKanten:
        return sgGeoKanten;
    case ggPolygone:
        return sgGeoPolygone;
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

TGeoGridModel* TGeoGrids::model(TGeoGrid grid) const
{
    TGeoGridView* v = view(grid);
    // The static_cast holds because makeGrid gives each view a TGeoGridModel.
    return v ? static_cast<TGeoGridModel*>(v->model()) : nullptr;
}

// ---- kind of object -------------------------------------------------------------------------------

bool TGeoGrids::isManhole() const
{
    // These read the kind of object the frame shows now; without a frame all of them are false.
    return fFrame && fFrame->iActObjektArt == ciObjektartKnoten && fFrame->iActKnotenTyp == ciKnotenTypSchacht;
}

bool TGeoGrids::isStructure() const
{
    return fFrame && fFrame->iActObjektArt == ciObjektartKnoten && fFrame->iActKnotenTyp == ciKnotenTypBauwerk;
}

bool TGeoGrids::isAP() const
{
    return fFrame && fFrame->iActObjektArt == ciObjektartKnoten && fFrame->iActKnotenTyp == ciKnotenTypAP;
}

bool TGeoGrids::isEdgeObject() const
{
    return fFrame && fFrame->iActObjektArt == ciObjektartKante;
}

QString TGeoGrids::geoTyp() const
{
    // The trimmed geometry object type; the code below tests "P", "F" and "L".
    return fFrame ? AllTrim(fFrame->sActGeoObjekttyp) : QString();
}

// ---- the editor's interface -----------------------------------------------------------------------

bool TGeoGrids::IsEmptyGrid(TGeoGrid grid) const
{
    const TGeoGridModel* m = model(grid);
    // A grid without a model counts as empty, as does one whose lines have only heights or codes.
    return !m || std::none_of(m->lines().cbegin(), m->lines().cend(), lineFilled);
}

bool TGeoGrids::IsEmptyGridLine(TGeoGrid grid, int row) const
{
    return !lineFilled(GridLine(grid, row));
}

int TGeoGrids::RowCount(TGeoGrid grid) const
{
    const TGeoGridModel* m = model(grid);
    return m ? m->rowCount() : 0;
}

int TGeoGrids::CurrentRow(TGeoGrid grid) const
{
    const TGeoGridView* v = view(grid);
    // Rows are 1-based here; with no current cell the first line is taken.
    return v && v->currentIndex().isValid() ? v->currentIndex().row() + 1 : 1;
}

void TGeoGrids::EmptyGridLine(TGeoGrid grid, int row)
{
    TGeoGridModel* m = model(grid);
    if (!m || row < 1 || row > m->rowCount())
        return;
    // An open editor is committed first, so its value cannot land in the line after it was
    // emptied.
    view(grid)->CommitEditor();
    m->setLine(row - 1, TGeoGridLine());
    recomputeDiff(grid, row);
    refreshRowColours(grid, row - 1);
    refreshFang();
    // Only the caption is updated; zeileLoeschen emits Changed afterwards.
    refreshCaptions();
}

TGeoGridLine TGeoGrids::GridLine(TGeoGrid grid, int row) const
{
    const TGeoGridModel* m = model(grid);
    // Rows are 1-based; row 0 or one past the end gives an empty line.
    return m ? m->line(row - 1) : TGeoGridLine();
}

void TGeoGrids::SetGridLine(TGeoGrid grid, int row, const TGeoGridLine& line)
{
    TGeoGridModel* m = model(grid);
    if (!m || row < 1)
        return;
    view(grid)->CommitEditor();
    // An edge grid grows by whole edges.
    const int rows = grid == ggKnoten ? row : (row + 2) / 3 * 3;
    if (m->rowCount() < rows)
        m->resize(rows);
    m->setLine(row - 1, line);
    recomputeDiff(grid, row);
    refreshRowColours(grid, row - 1);
    refreshFang();
    // Unlike KoordToGridLine, this counts as a user change and emits Changed.
    afterUserChange();
}

void TGeoGrids::RenumberGrid(TGeoGrid grid, const QString& nummer)
{
    TGeoGridModel* m = model(grid);
    const QString old = fFrame ? AllTrim(fFrame->sActNr) : QString();
    const QString now = AllTrim(nummer);
    // Only lines that hold the object's old number (sActNr) change; an empty or unchanged number
    // does nothing.
    if (!m || old.isEmpty() || now.isEmpty() || old == now)
        return;
    view(grid)->CommitEditor();
    bool changed = false;
    for (int row = 1; row <= m->rowCount(); ++row) {
        if (AllTrim(m->line(row - 1).sNummer) != old)
            continue;
        m->setCell(row - 1, gfNummer, now);
        // The renamed lines take the position of the new number's point.
        LoadKoords(grid, now, row);
        changed = true;
    }
    if (changed)
        afterUserChange();
}

void TGeoGrids::SetNummerItems(const QStringList& numbers)
{
    // setStringList resets the model that open Nummer drop-downs share, so it is only set when the
    // list really differs.
    if (fNumbers->stringList() != numbers)
        fNumbers->setStringList(numbers);
}

void TGeoGrids::InitGrids()
{
    // While iBatch is raised, the refreshCaptions calls of the three Init steps return early, and
    // the lines are counted once afterwards.
    ++iBatch;
    InitGridKnoten();
    InitGridKanten();
    InitGridPolygone();
    --iBatch;
    refreshCaptions();
    UpdatePolygonPanel();
    refreshFang();
}

void TGeoGrids::UpdatePolygonPanel()
{
    const bool visible = !arrPoly.isEmpty();
    // The panel shows only when there are polygons; setVisible is called only when the state
    // changes.
    if (pnlGeoPolygon->isVisibleTo(fFrame->tsGeoPolygone) != visible)
        pnlGeoPolygon->setVisible(visible);
}

QList<TIsyGeoGridPnt> TGeoGrids::GridPnts(TGeoGrid grid) const
{
    QList<TIsyGeoGridPnt> pnts;
    const TGeoGridModel* m = model(grid);
    if (!m)
        return pnts;
    for (const TGeoGridLine& line : m->lines())
        pnts.append({line.sNummer.trimmed(), cellNumber(line.sRechtswert), cellNumber(line.sHochwert)});
    return pnts;
}

QWidget* TGeoGrids::GridOfCellEditor(QWidget* focus) const
{
    if (!focus)
        return nullptr;
    for (TGeoGridView* v : {sgGeoKnoten, sgGeoKanten, sgGeoPolygone}) {
        QWidget* editor = v->CellEditor();
        // The focus may be a child of the editor, such as the line edit inside a drop-down.
        if (editor && (focus == editor || editor->isAncestorOf(focus)))
            return v;
    }
    return nullptr;
}

TGeometriedaten TGeoGrids::Geometrie() const
{
    // What the user is typing counts.
    commitEditors();
    TGeometriedaten data;
    for (const TGeoGridLine& line : model(ggKnoten)->lines())
        data.arrKnoten.append(lineKoord(line, ktUnkown));
    data.arrKanten = linesToKanten(model(ggKanten)->lines());
    // arrPoly holds the shown polygon only as of the last GridToArrPoly; it is replaced by the
    // grid's current state, and arrPoly itself is left unchanged.
    data.arrPoly = arrPoly;
    const int shown = polygonIndex(sShownPolyUID);
    if (shown >= 0)
        data.arrPoly[shown] = gridPolygon();
    return data;
}

void TGeoGrids::SetGeometrie(const TGeometriedaten& data)
{
    // Open editors are dropped, not committed, so they cannot write into the new lines.
    discardEditors();
    ++iBatch;
    QList<const TKoord*> knoten;
    knoten.reserve(data.arrKnoten.size());
    for (const TKoord& k : data.arrKnoten)
        knoten << &k;
    QList<TGeoGridLine> lines = GeoGridLines(knoten);
    // No points give the empty lines an empty grid has.
    if (lines.isEmpty())
        lines.resize(ciGeoKnotenEmptyRows);
    model(ggKnoten)->setLines(std::move(lines));
    lines = kantenToLines(data.arrKanten);
    if (lines.isEmpty())
        lines.resize(ciGeoKantenEmptyRows);
    model(ggKanten)->setLines(std::move(lines));

    // Every polygon needs its own UID: the list finds it by that.
    arrPoly = data.arrPoly;
    QSet<QString> uids;
    for (qsizetype i = 0; i < arrPoly.size(); ++i) {
        // An empty or repeated UID gets a new one: two polygons with the same UID would make the
        // list show the wrong one.
        if (arrPoly.at(i).sUID.isEmpty() || uids.contains(arrPoly.at(i).sUID))
            arrPoly[i].sUID = NewPolygonUID();
        uids.insert(arrPoly.at(i).sUID);
    }
    // Cleared first, so the polygon shown before cannot be written back into the new data.
    sShownPolyUID.clear();
    PaintPolyTree(arrPoly.isEmpty() ? -1 : 0);
    if (arrPoly.isEmpty())
        EmptyPolyGrid();
    else
        ArrPolyToGrid(arrPoly.first());
    // setLines marked every line unlisted; the colours are found again for the new numbers.
    refreshColours(ggKnoten);
    refreshColours(ggKanten);
    --iBatch;
    // iBatch is lowered before InitGrids, so its captions count the new lines.
    InitGrids();
}

// ---- the grids' own operations --------------------------------------------------------------------

int TGeoGrids::CountGeoGridPnts(TGeoGrid grid) const
{
    const TGeoGridModel* m = model(grid);
    if (!m)
        return 0;
    const QList<TGeoGridLine>& lines = m->lines();
    // Single points count one by one; an edge counts when its start and its end are given.
    if (grid == ggKnoten)
        return int(std::count_if(lines.cbegin(), lines.cend(), lineFilled));
    int count = 0;
    for (qsizetype row = 0; row + 1 < lines.size(); row += 3)
        if (lineFilled(lines.at(row)) && lineFilled(lines.at(row + 1)))
            ++count;
    return count;
}

bool TGeoGrids::NumInGrid(const QString& nummer, TGeoGrid grid) const
{
    const TGeoGridModel* m = model(grid);
    const QString wanted = AllTrim(nummer);
    // Compared trimmed and exact; an empty number is never found.
    return m && !wanted.isEmpty() &&
           std::any_of(m->lines().cbegin(), m->lines().cend(),
                       [&wanted](const TGeoGridLine& line) { return AllTrim(line.sNummer) == wanted; });
}

void TGeoGrids::InitGridKnoten()
{
    TGeoGridModel* m = model(ggKnoten);
    bool neu = true;
    bool del = true;
    const QString typ = geoTyp();
    if (isManhole()) {
        // A manhole of type "P" may get new points only while it has fewer than two lines; other
        // manholes may always get them.
        if (typ == QLatin1String("P"))
            neu = m->rowCount() < 2; // a lid and a bottom point
    } else if (isAP()) {
        // One point; empty lines at the end go, a point that the document holds stays.
        int rows = m->rowCount();
        // Only empty lines at the end are cut, and never below the empty-row count.
        while (rows > ciGeoKnotenEmptyRows && IsEmptyGeoKoord(GeoKoord(m->line(rows - 1))))
            --rows;
        if (rows != m->rowCount()) {
            // The editor is dropped before rows go, so it cannot point at a removed line.
            sgGeoKnoten->DiscardEditor();
            m->resize(rows);
        }
        neu = false;
    } else if (!isStructure()) {
        // Other objects get neither new nor deleted points.
        neu = false;
        del = false;
    }
    // A grid never has fewer lines than an empty one.
    if (m->rowCount() < ciGeoKnotenEmptyRows)
        m->resize(ciGeoKnotenEmptyRows);
    btnKnNeu->setEnabled(neu);
    btnKnDuplizieren->setEnabled(neu);
    btnKnLoeschen->setEnabled(del);
    btnKnZeileLoeschen->setEnabled(del);
    btnKnAPEinrechnen->setEnabled(isAP());
    refreshCaptions();
}

void TGeoGrids::InitGridKanten()
{
    const QString typ = geoTyp();
    // Edges can be added for edge objects, and for manholes and structures of type "F".
    const bool neu = isEdgeObject() || ((isManhole() || isStructure()) && typ == QLatin1String("F"));
    // What the grid holds may always be removed.
    const bool del = neu || !IsEmptyGrid(ggKanten);
    btnKaNeu->setEnabled(neu);
    btnKaLoeschen->setEnabled(del);
    btnKaZeileLoeschen->setEnabled(del);
    refreshCaptions();
}

void TGeoGrids::InitGridPolygone()
{
    const QString typ = geoTyp();
    // New polygons for edge objects, manholes, structures and connection points alike.
    const bool known = isEdgeObject() || isManhole() || isStructure() || isAP();
    const bool shown = polygonIndex(sShownPolyUID) >= 0;
    // Edges in a polygon for edge objects, structures of type "L" or "F", and manholes of type
    // "F".
    const bool kante = isEdgeObject() ||
                       (isStructure() && (typ == QLatin1String("L") || typ == QLatin1String("F"))) ||
                       (isManhole() && typ == QLatin1String("F"));
    btnPoNeu->setEnabled(known);
    btnPoLoeschen->setEnabled(!arrPoly.isEmpty());
    // Editing edges needs a polygon shown in the grid.
    btnPoKanteNeu->setEnabled(shown && kante);
    btnPoKanteLoeschen->setEnabled(shown);
    btnPoZeileLoeschen->setEnabled(shown);
    refreshCaptions();
}

void TGeoGrids::refreshCaptions()
{
    // Counting walks every line: a batch of steps counts once at its end.
    if (iBatch > 0 || !fFrame)
        return;
    fFrame->pcGeo->setTabText(gpKnoten, QStringLiteral("Knoten [%1]").arg(CountGeoGridPnts(ggKnoten)));
    fFrame->pcGeo->setTabText(gpKanten, QStringLiteral("Kanten [%1]").arg(CountGeoGridPnts(ggKanten)));
    // The polygon tab counts the edges of the shown polygon only.
    fFrame->pcGeo->setTabText(gpPolygone, QStringLiteral("Polygone [%1]").arg(CountGeoGridPnts(ggPolygone)));
}

void TGeoGrids::EmptyGrid(TGeoGrid grid)
{
    if (grid == ggPolygone) {
        EmptyPolyGrid();
        return;
    }
    view(grid)->DiscardEditor();
    TGeoGridModel* m = model(grid);
    // The row count stays; every line is blanked and every line becomes unlisted.
    m->setLines(QList<TGeoGridLine>(m->rowCount()));
    refreshCaptions();
}

void TGeoGrids::EmptyPolyGrid()
{
    sgGeoPolygone->DiscardEditor();
    model(ggPolygone)->setLines(QList<TGeoGridLine>(ciGeoKantenEmptyRows));
    // While the art is set from code, the drop-down's signals reach no one.
    const QSignalBlocker blocker(cbPoPolygonart);
    cbPoPolygonart->setCurrentIndex(RefValIndexOf(cbPoPolygonart, QString::number(ciNewPolygonArt)));
    // An empty grid has no unlisted art left over from the polygon shown before.
    iShownArtUnlisted = -1;
    refreshCaptions();
}

void TGeoGrids::EmptyArrPoly()
{
    // The grid is emptied before arrPoly, and with no shown UID nothing can be written back.
    EmptyPolyGrid();
    arrPoly.clear();
    sShownPolyUID.clear();
    PaintPolyTree(-1);
    UpdatePolygonPanel();
}

void TGeoGrids::KoordToGridLine(TGeoGrid grid, int row, const TKoord& koord)
{
    TGeoGridModel* m = model(grid);
    if (!m || row < 1)
        return;
    view(grid)->CommitEditor();
    // Grows like SetGridLine, to the line or to whole edges.
    const int rows = grid == ggKnoten ? row : (row + 2) / 3 * 3;
    if (m->rowCount() < rows)
        m->resize(rows);
    m->setLine(row - 1, GeoGridLine(koord));
    recomputeDiff(grid, row);
    // The next line's difference depends on this line's height too.
    recomputeDiff(grid, row + 1);
    refreshRowColours(grid, row - 1);
    refreshFang();
    // Filled from the program, so no Changed signal.
    refreshCaptions();
}

void TGeoGrids::LoadKoords(TGeoGrid grid, const QString& nummer, int row)
{
    TGeoGridModel* m = model(grid);
    if (!m || row < 1 || row > m->rowCount() || AllTrim(nummer).isEmpty())
        return;
    const TKoord koord = GetKoordByNummer(docRoot(), koordList(), AllTrim(nummer));
    // A number with no point found leaves the cells as they are.
    if (koord.sNummer.isEmpty() && !IsGivenValue(koord.dX) && !IsGivenValue(koord.dY) && !IsGivenValue(koord.dZ))
        return;
    // Missing coordinates become empty cells, overwriting what the line held.
    m->setCell(row - 1, gfX, valueText(koord.dX));
    m->setCell(row - 1, gfY, valueText(koord.dY));
    m->setCell(row - 1, gfZ, valueText(koord.dZ));
    recomputeDiff(grid, row);
    recomputeDiff(grid, row + 1);
    refreshRowColours(grid, row - 1);
    refreshFang();
}

void TGeoGrids::recomputeDiff(TGeoGrid grid, int row)
{
    TGeoGridModel* m = model(grid);
    if (!m || row < 1 || row > m->rowCount())
        return;
    // The first line has no line above and so no difference; in an edge grid this spans edges, the
    // start of one against the centre of the one before.
    const QString diff = row == 1 ? QString()
                                  : GeoHeightDiffText(cellNumber(m->line(row - 1).sPunkthoehe),
                                                      cellNumber(m->line(row - 2).sPunkthoehe));
    m->setCell(row - 1, gfDiff, diff);
}

bool TGeoGrids::cellEdited(TGeoGrid grid, int row, int column, const QString& text)
{
    TGeoGridModel* m = model(grid);
    if (!m || row < 0 || row >= m->rowCount())
        return false;
    const TGeoField field = fieldOf(grid, column);
    const TGeoGridLine before = m->line(row);
    // Surrounding spaces never reach a cell.
    QString value = text.trimmed();
    if (isNumberField(field) && !value.isEmpty()) {
        // Typed with a point or a comma; kept with the point and three decimals.
        QString work = value;
        work.replace(QLatin1Char(','), QLatin1Char('.'));
        const double number = StringToFloatPoints(work, csPoint, crXError);
        // An unreadable number is refused: setData returns false and the cell keeps its old text.
        if (number == crXError || !std::isfinite(number)) {
            MeldungProt0(QStringLiteral("\"%1\" ist keine Zahl. Der Wert in Zeile %2 bleibt, wie er war.")
                             .arg(value)
                             .arg(row + 1),
                         mtFehler);
            return false;
        }
        value = FloatToStringPoints(ciXYPrec, number);
    }
    // A value that matches what the cell holds changes nothing and marks nothing changed, e.g.
    // leaving a cell unedited.
    if (value == cellText(before, field))
        return true;

    const int line = row + 1;
    switch (field) {
    case gfNummer:
        m->setCell(row, gfNummer, value);
        // The point of that number brings its position.
        LoadKoords(grid, value, line);
        break;
    case gfDiff: {
        // The difference to the line above sets this line's height: a positive value lies
        // that much below the line above.
        const double above = line > 1 ? cellNumber(m->line(row - 1).sPunkthoehe) : crFloatEmpty;
        // With the line above at 100.000 a typed 0.250 gives a height of 99.750; without a height
        // above, or with an empty value, the height stays, and recomputeDiff then replaces the
        // typed difference with the one the heights give.
        if (IsGivenValue(above) && !value.isEmpty())
            m->setCell(row, gfZ, FloatToStringPoints(ciZPrec, above - cellNumber(value)));
        recomputeDiff(grid, line);
        recomputeDiff(grid, line + 1);
        break;
    }
    case gfZ:
        // The next line's difference is recomputed, since it depends on this height.
        m->setCell(row, gfZ, value);
        recomputeDiff(grid, line);
        recomputeDiff(grid, line + 1);
        break;
    default:
        // Codes and the other fields are stored as chosen.
        m->setCell(row, field, value);
        break;
    }
    // When nothing in the line changed, no colours are refreshed and no Changed is sent.
    if (m->line(row) == before)
        return true;
    refreshRowColours(grid, row);
    refreshFang();
    afterUserChange();
    return true;
}

void TGeoGrids::refreshColours(TGeoGrid grid)
{
    TGeoGridModel* m = model(grid);
    if (!m)
        return;
    // One pass over the coordinate list finds the numbers of all lines (the first coordinate
    // of a number counts, as GetKoord finds it).
    QList<TGeoGridModel::TListed> listed(m->rowCount());
    QHash<QString, QList<int>> wanted;
    for (int row = 0; row < m->rowCount(); ++row) {
        // Numbers match trimmed and without regard to case, and several lines may share one
        // number.
        const QString key = AllTrim(m->line(row).sNummer).toLower();
        if (!key.isEmpty())
            wanted[key].append(row);
    }
    if (!wanted.isEmpty()) {
        for (const TKoord& k : koordList()) {
            const auto it = wanted.constFind(AllTrim(k.sNummer).toLower());
            if (it == wanted.cend())
                continue;
            // All lines with that number take the first matching coordinate; the number is then
            // dropped, so later duplicates in the list are not used.
            for (int row : it.value())
                listed[row] = {true, k.dX, k.dY, k.dZ};
            wanted.erase(it);
            // The pass stops once every number is found.
            if (wanted.isEmpty())
                break;
        }
    }
    m->setAllListed(std::move(listed));
}

void TGeoGrids::refreshRowColours(TGeoGrid grid, int row)
{
    TGeoGridModel* m = model(grid);
    if (!m || row < 0 || row >= m->rowCount())
        return;
    const QString nummer = AllTrim(m->line(row).sNummer);
    TGeoGridModel::TListed listed;
    if (!nummer.isEmpty()) {
        // A result without a number means the number is not listed, and the row stays unlisted.
        const TKoord k = GetKoord(koordList(), nummer);
        if (!k.sNummer.isEmpty())
            listed = {true, k.dX, k.dY, k.dZ};
    }
    // Only this row's text colours change.
    m->setListed(row, listed);
}

void TGeoGrids::refreshFang()
{
    // The lid and the bottom point of a manhole lie one above the other: consecutive points
    // farther apart than the catch radius are shown as an alarm.
    TGeoGridModel* m = model(ggKnoten);
    bool alarm = false;
    // The alarm only applies to manholes and only with the setting bSchachtSohleFang; otherwise it
    // is cleared.
    if (isManhole() && Para && Para->bSchachtSohleFang) {
        double largest = 0.0;
        bool havePrevious = false;
        double px = 0.0;
        double py = 0.0;
        for (const TGeoGridLine& line : m->lines()) {
            const double x = cellNumber(line.sRechtswert);
            const double y = cellNumber(line.sHochwert);
            // Points without both easting and northing are skipped and do not break the chain.
            if (!IsGivenValue(x) || !IsGivenValue(y))
                continue;
            if (havePrevious)
                largest = std::max(largest, std::hypot(x - px, y - py));
            px = x;
            py = y;
            havePrevious = true;
        }
        // Any step larger than dSchachtFangRadius colours the points grid's coordinates.
        alarm = largest > Para->dSchachtFangRadius;
    }
    m->setFang(alarm);
}

void TGeoGrids::afterUserChange()
{
    InitGrids();
    // After the buttons and captions are current, the editor learns of the change.
    Q_EMIT Changed();
}

void TGeoGrids::showHelp()
{
    if (!IsyFlds || !IsyFlds->fOnShowHelp)
        return;
    TIsyFldHelp help;
    // Every grid and every cell shows the same help.
    help.sPanel = csHelpPanel;
    help.sLabel = QStringLiteral("Geometriedaten");
    help.sBem = csHelpBem;
    IsyFlds->fOnShowHelp(help);
}

void TGeoGrids::reloadNumbers()
{
    // The numbers offered depend on the points of the grid shown.
    if (!IsyFlds || !fFrame || fFrame->iActObjektArt < 0)
        return;
    const TWorkState state = IsyFlds->fOnGetWorkState ? IsyFlds->fOnGetWorkState() : wsBrowse;
    // An object being inserted is loaded for the first time; otherwise the numbers are reloaded.
    IsyFlds->RelLoadRefItms(state == wsInsert ? ciRelLoadObjekt : ciRelLoadReload,
                            IsyFlds->GetVal(QStringLiteral("AbwassertechnischeAnlage"),
                                            QStringLiteral("Objektbezeichnung")),
                            fFrame->iActKnotenTyp, fFrame->iActKantenTyp, fFrame->iActObjektArt);
}

void TGeoGrids::commitEditors() const
{
    // Const, yet every open editor commits into its model.
    for (TGeoGridView* v : {sgGeoKnoten, sgGeoKanten, sgGeoPolygone})
        v->CommitEditor();
}

void TGeoGrids::discardEditors()
{
    for (TGeoGridView* v : {sgGeoKnoten, sgGeoKanten, sgGeoPolygone})
        v->DiscardEditor();
}

// ---- buttons --------------------------------------------------------------------------------------

void TGeoGrids::btnGeoClick(QToolButton* sender)
{
    // Every button acts on what was typed, not on the cell's earlier text.
    commitEditors();
    if (sender == btnKnNeu)
        neuerKnoten();
    else if (sender == btnKnDuplizieren)
        knotenDuplizieren();
    else if (sender == btnKnLoeschen)
        knotenLoeschen();
    else if (sender == btnKnZeileLoeschen)
        zeileLoeschen(ggKnoten);
    else if (sender == btnKnAPEinrechnen)
        Q_EMIT APAufHaltungRequested();
    else if (sender == btnKaNeu)
        neueKante(ggKanten);
    else if (sender == btnKaLoeschen)
        kanteLoeschen(ggKanten);
    else if (sender == btnKaZeileLoeschen)
        zeileLoeschen(ggKanten);
    else if (sender == btnPoNeu)
        neuesPolygon();
    else if (sender == btnPoLoeschen)
        polygonLoeschen();
    else if (sender == btnPoKanteNeu)
        neueKante(ggPolygone);
    else if (sender == btnPoKanteLoeschen)
        kanteLoeschen(ggPolygone);
    else if (sender == btnPoZeileLoeschen)
        zeileLoeschen(ggPolygone);
}

void TGeoGrids::neuerKnoten()
{
    TGeoGridModel* m = model(ggKnoten);
    const QString typ = geoTyp();
    // The same rule as the button state in InitGridKnoten, checked again before a line is added.
    const bool allowed = (isManhole() && typ == QLatin1String("P") && m->rowCount() < 2) ||
                         (isStructure() && typ == QLatin1String("P")) ||
                         ((isManhole() || isStructure()) && typ == QLatin1String("F"));
    if (!allowed)
        return;
    m->resize(m->rowCount() + 1);
    // SelectLine counts from 0, so this is the new last line.
    sgGeoKnoten->SelectLine(m->rowCount() - 1);
    afterUserChange();
}

void TGeoGrids::knotenDuplizieren()
{
    TGeoGridModel* m = model(ggKnoten);
    const QString typ = geoTyp();
    // A manhole of type "P" keeps to two lines; other manholes and all structures may duplicate.
    const bool allowed = (isManhole() && (typ != QLatin1String("P") || m->rowCount() < 2)) || isStructure();
    if (!allowed)
        return;
    // The current line is copied to a new line at the end.
    const TGeoGridLine copy = m->line(CurrentRow(ggKnoten) - 1);
    m->resize(m->rowCount() + 1);
    m->setLine(m->rowCount() - 1, copy);
    recomputeDiff(ggKnoten, m->rowCount());
    refreshRowColours(ggKnoten, m->rowCount() - 1);
    refreshFang();
    sgGeoKnoten->SelectLine(m->rowCount() - 1);
    afterUserChange();
}

void TGeoGrids::knotenLoeschen()
{
    // Every point goes; a long list leaves three empty lines to start again.
    TGeoGridModel* m = model(ggKnoten);
    sgGeoKnoten->DiscardEditor();
    // All points are blanked; the number of lines is held between ciGeoKnotenEmptyRows and three,
    // so seven lines leave three.
    m->setLines(QList<TGeoGridLine>(std::clamp(m->rowCount(), ciGeoKnotenEmptyRows, ciKnotenLoeschenRows)));
    refreshFang();
    afterUserChange();
}

void TGeoGrids::zeileLoeschen(TGeoGrid grid)
{
    if (grid == ggPolygone && polygonIndex(sShownPolyUID) < 0)
        return;
    const int row = CurrentRow(grid);
    // An already empty line changes nothing and sends no signal.
    if (GridLine(grid, row) == TGeoGridLine())
        return;
    EmptyGridLine(grid, row);
    afterUserChange();
}

void TGeoGrids::neueKante(TGeoGrid grid)
{
    const QString typ = geoTyp();
    bool allowed = false;
    if (grid == ggKanten)
        allowed = isEdgeObject() || ((isManhole() || isStructure()) && typ == QLatin1String("F"));
    else
        allowed = polygonIndex(sShownPolyUID) >= 0 &&
                  (isEdgeObject() || (isStructure() && (typ == QLatin1String("L") || typ == QLatin1String("F"))) ||
                   (isManhole() && typ == QLatin1String("F")));
    if (!allowed)
        return;
    TGeoGridModel* m = model(grid);
    // Rounds down to whole edges and adds one: 6 or 7 lines both become 9.
    m->resize(m->rowCount() / 3 * 3 + 3);
    // The start line of the new edge is selected.
    view(grid)->SelectLine(m->rowCount() - 3);
    // A new edge shows the edge tab when it is visible.
    if (grid == ggKanten && fFrame && fFrame->pcGeo->isTabVisible(gpKanten))
        fFrame->pcGeo->setCurrentIndex(gpKanten);
    afterUserChange();
}

void TGeoGrids::kanteLoeschen(TGeoGrid grid)
{
    if (grid == ggPolygone && polygonIndex(sShownPolyUID) < 0)
        return;
    TGeoGridModel* m = model(grid);
    view(grid)->DiscardEditor();
    if (m->rowCount() > 3) {
        // The last edge goes, along with any incomplete group: 9 lines become 6, and 7 lines
        // become 6 as well.
        m->resize((m->rowCount() - 1) / 3 * 3);
    } else {
        // With three lines or fewer the grid is reset to its empty edge rows.
        m->setLines(QList<TGeoGridLine>(ciGeoKantenEmptyRows));
    }
    afterUserChange();
}

// ---- polygons -------------------------------------------------------------------------------------

int TGeoGrids::polygonIndex(const QString& uid) const
{
    // An empty UID never matches, so nothing shown means index -1.
    if (uid.isEmpty())
        return -1;
    for (qsizetype i = 0; i < arrPoly.size(); ++i)
        if (arrPoly.at(i).sUID == uid)
            return int(i);
    return -1;
}

int TGeoGrids::ActivePolygon() const
{
    return polygonIndex(sShownPolyUID);
}

TPolygon TGeoGrids::gridPolygon() const
{
    TPolygon p;
    p.sUID = sShownPolyUID;
    // Without a list entry the art is the unlisted one kept from loading, or -1.
    p.PolygonArt = cbPoPolygonart->currentIndex() >= 0 ? StringToInteger(cbPoPolygonart->currentData().toString(), -1)
                                                       : iShownArtUnlisted;
    p.arrKanten = linesToKanten(model(ggPolygone)->lines());
    return p;
}

void TGeoGrids::GridToArrPoly(const QString& uid)
{
    const int index = polygonIndex(uid);
    // Only the shown polygon's grid is written back, and only into its own entry.
    if (index < 0 || uid != sShownPolyUID)
        return;
    sgGeoPolygone->CommitEditor();
    arrPoly[index] = gridPolygon();
}

void TGeoGrids::ArrPolyToGrid(const TPolygon& polygon)
{
    sgGeoPolygone->DiscardEditor();
    QList<TGeoGridLine> lines = kantenToLines(polygon.arrKanten);
    if (lines.isEmpty())
        lines.resize(ciGeoKantenEmptyRows);
    model(ggPolygone)->setLines(std::move(lines));
    // -1 when the list does not know the code.
    const int art = RefValIndexOf(cbPoPolygonart, QString::number(polygon.PolygonArt));
    {
        const QSignalBlocker blocker(cbPoPolygonart);
        cbPoPolygonart->setCurrentIndex(art);
    }
    // An art that the list does not know is kept as it is.
    iShownArtUnlisted = art < 0 ? polygon.PolygonArt : -1;
    // The UID is set after the lines, so the grid and sShownPolyUID agree from here on.
    sShownPolyUID = polygon.sUID;
    refreshColours(ggPolygone);
    // The edge buttons follow whether a polygon is shown.
    InitGridPolygone();
}

void TGeoGrids::PaintPolyTree(int active)
{
    const bool updating = bUpdating;
    // The flag is saved and restored, so a nested call keeps the caller's state; while it is set,
    // polygonChosen ignores the list's change signals.
    bUpdating = true;
    vstGeoPoly->clear();
    for (qsizetype i = 0; i < arrPoly.size(); ++i) {
        // Names follow the position, so deleting "Polygon 2" of three renames the third to
        // "Polygon 2"; the UID stays with its polygon.
        TTreePoly node{QStringLiteral("Polygon %1").arg(i + 1), int(i), arrPoly.at(i).sUID};
        auto* item = new QListWidgetItem(node.sNodeName, vstGeoPoly);
        item->setData(Qt::UserRole, node.iIdx);
        item->setData(Qt::UserRole + 1, node.sUID);
    }
    if (active >= 0 && active < vstGeoPoly->count())
        vstGeoPoly->setCurrentRow(active);
    bUpdating = updating;
}

void TGeoGrids::polygonChosen(QListWidgetItem* current, QListWidgetItem* previous)
{
    Q_UNUSED(previous)
    if (bUpdating || !current)
        return;
    const QString uid = current->data(Qt::UserRole + 1).toString();
    // Choosing the polygon already shown does nothing.
    if (uid == sShownPolyUID)
        return;
    // The shown polygon's grid goes back into arrPoly before the grid is reloaded.
    GridToArrPoly(sShownPolyUID);
    const int index = polygonIndex(uid);
    if (index < 0) {
        MeldungProt0(QStringLiteral("Polygon nicht gefunden"), mtFehler);
        // The list goes back to the polygon that is still shown.
        const bool updating = bUpdating;
        bUpdating = true;
        vstGeoPoly->setCurrentRow(polygonIndex(sShownPolyUID));
        bUpdating = updating;
        return;
    }
    ArrPolyToGrid(arrPoly.at(index));
    // The help is shown again for the new polygon.
    showHelp();
}

void TGeoGrids::neuesPolygon()
{
    // The polygon shown so far keeps its edits.
    GridToArrPoly(sShownPolyUID);
    TPolygon polygon;
    polygon.sUID = NewPolygonUID();
    polygon.PolygonArt = ciNewPolygonArt;
    // A new polygon is an outer ring with one empty edge, shown at once and selected in the list.
    polygon.arrKanten = {EmptyKante()};
    arrPoly.append(polygon);
    PaintPolyTree(int(arrPoly.size()) - 1);
    ArrPolyToGrid(polygon);
    UpdatePolygonPanel();
    afterUserChange();
}

void TGeoGrids::polygonLoeschen()
{
    const QListWidgetItem* item = vstGeoPoly->currentItem();
    // The polygon chosen in the list is deleted, found by UID rather than by position.
    const int index = item ? polygonIndex(item->data(Qt::UserRole + 1).toString()) : -1;
    if (index < 0)
        return;
    // Deleting another polygon saves the shown one first; deleting the shown one drops its grid.
    if (arrPoly.at(index).sUID != sShownPolyUID)
        GridToArrPoly(sShownPolyUID);
    arrPoly.removeAt(index);
    sShownPolyUID.clear();
    if (arrPoly.isEmpty()) {
        EmptyPolyGrid();
        PaintPolyTree(-1);
    } else {
        // The polygon before the deleted one is shown next, or the first: deleting index 2 of four
        // shows index 1.
        const int next = index > 0 ? index - 1 : 0;
        PaintPolyTree(next);
        ArrPolyToGrid(arrPoly.at(next));
    }
    UpdatePolygonPanel();
    afterUserChange();
}

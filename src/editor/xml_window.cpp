/*
 * Shows the document in a dialog in two ways, as XML text with a line search and as an element
 * tree, with counts of the object kinds below. Each showing and each formatting reloads text,
 * tree, search hits and counts from the current document. The search keeps its hits as line
 * numbers and moves the text cursor between them. The last search text is kept in the ini file
 * between runs.
 */
#include "editor/xml_window.h"

#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/win_pos.h"
#include "frame/wait_cursor.h"
#include "model/xml_document.h"
#include "model/xml_export.h"

#include <QAbstractItemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeView>
#include <QVBoxLayout>

#include <vector>

namespace {

const QString csIniSection = QStringLiteral("XML");
const QString csIniSeekStr = QStringLiteral("SeekStr");
// Up to this many nodes the tree opens completely; a larger network opens its first levels,
// the rest on demand, so the window stays usable for a whole city.
constexpr int ciExpandAllNodes = 20000;
// expandToDepth counts the top level as 0, so the root and the two levels below it open.
constexpr int ciExpandDepth = 2;

} // namespace

// The document as a tree: one item per element that has content, laid out breadth first so
// the children of an item are one contiguous range. The texts are read from the elements
// when shown; the model is rebuilt whenever the document may have changed.
class TXMLTextTreeModel : public QAbstractItemModel
{
public:
    using QAbstractItemModel::QAbstractItemModel;

    // Items live in one vector, and an item's position there is its model index's internal id.
    // Walking the vector in order while appending to it works breadth first. When item i is
    // reached, the children of all earlier items are already stored, so i's children are appended
    // as one contiguous run starting at iFirst. Example: a root with elements A, an empty B and C
    // gives the items root, A, C. The root then has iFirst 1 and iCount 2; B is skipped because it
    // has no child nodes.
    void Build(const TXMLDocument& document)
    {
        beginResetModel();
        fItems.clear();
        const TXMLNode root = document.root();
        // An empty document, or a root without content, gives a model with no rows.
        if (!root.isNull() && root.hasChildNodes())
            fItems.push_back({root, -1, 0, 0, 0});
        for (size_t i = 0; i < fItems.size(); ++i) {
            fItems[i].iFirst = int(fItems.size());
            int row = 0;
            for (TXMLNode c = fItems[i].node.firstChildElement(); c; c = c.nextSiblingElement())
                if (c.hasChildNodes())
                    fItems.push_back({c, int(i), row++, 0, 0});
            fItems[i].iCount = row;
        }
        endResetModel();
    }
    void Clear()
    {
        beginResetModel();
        fItems.clear();
        endResetModel();
    }
    int Count() const { return int(fItems.size()); }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        if (column != 0 || row < 0)
            return QModelIndex();
        // The invisible top level has exactly one row: the document's root, which is item 0.
        const int first = parent.isValid() ? fItems[parent.internalId()].iFirst : 0;
        const int count = parent.isValid() ? fItems[parent.internalId()].iCount : (fItems.empty() ? 0 : 1);
        return row < count ? createIndex(row, 0, quintptr(first + row)) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid())
            return QModelIndex();
        const int p = fItems[child.internalId()].iParent;
        // The parent's row is the iRow stored when it was appended, so no search is needed.
        return p < 0 ? QModelIndex() : createIndex(fItems[p].iRow, 0, quintptr(p));
    }
    int rowCount(const QModelIndex& parent) const override
    {
        if (parent.column() > 0)
            return 0;
        return parent.isValid() ? fItems[parent.internalId()].iCount : (fItems.empty() ? 0 : 1);
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return QVariant();
        const TXMLNode& node = fItems[index.internalId()].node;
        // A text element shows as "name = value". Any other element, or one with empty text, shows
        // its name alone.
        const QString value = node.isTextElement() ? node.text() : QString();
        return value.isEmpty() ? node.name() : QStringLiteral("%1 = %2").arg(node.name(), value);
    }

private:
    // iParent is -1 for the root, iRow is the row under the parent, and iFirst and iCount give the
    // range of child items.
    struct TItem
    {
        TXMLNode node;
        int iParent;
        int iRow;
        int iFirst;
        int iCount;
    };
    std::vector<TItem> fItems;
};

TfrmXML::TfrmXML(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmXML"));
    setWindowTitle(QStringLiteral("XML"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    resize(900, 700);

    auto* layout = new QVBoxLayout(this);
    pcXML = new QTabWidget(this);
    pcXML->setObjectName(QStringLiteral("pcXML"));
    layout->addWidget(pcXML, 1);

    tsMemo = new QWidget;
    tsMemo->setObjectName(QStringLiteral("tsMemo"));
    auto* memoLayout = new QVBoxLayout(tsMemo);
    auto* seekRow = new QHBoxLayout;
    edSeek = new QLineEdit(tsMemo);
    edSeek->setObjectName(QStringLiteral("edSeek"));
    edSeek->setPlaceholderText(QStringLiteral("Suchen"));
    btnSeekPrev = new QPushButton(QStringLiteral("<"), tsMemo);
    btnSeekPrev->setObjectName(QStringLiteral("btnSeekPrev"));
    btnSeekNext = new QPushButton(QStringLiteral(">"), tsMemo);
    btnSeekNext->setObjectName(QStringLiteral("btnSeekNext"));
    // With autoDefault off, a focused button does not become the dialog's default button.
    for (QPushButton* b : {btnSeekPrev, btnSeekNext}) {
        b->setFixedWidth(32);
        b->setAutoDefault(false);
    }
    lblSeekCnt = new QLabel(tsMemo);
    lblSeekCnt->setObjectName(QStringLiteral("lblSeekCnt"));
    lblSeekCnt->setMinimumWidth(90);
    lblSeekLine = new QLabel(tsMemo);
    lblSeekLine->setObjectName(QStringLiteral("lblSeekLine"));
    lblSeekLine->setMinimumWidth(120);
    btnFormat = new QPushButton(QStringLiteral("Formatieren"), tsMemo);
    btnFormat->setObjectName(QStringLiteral("btnFormat"));
    btnFormat->setToolTip(QStringLiteral("XML-Ausgabe formatieren"));
    btnFormat->setAutoDefault(false);
    seekRow->addWidget(edSeek, 1);
    seekRow->addWidget(btnSeekPrev);
    seekRow->addWidget(btnSeekNext);
    seekRow->addWidget(lblSeekCnt);
    seekRow->addWidget(lblSeekLine);
    seekRow->addStretch(1);
    seekRow->addWidget(btnFormat);
    memoLayout->addLayout(seekRow);
    memoXML = new QPlainTextEdit(tsMemo);
    memoXML->setObjectName(QStringLiteral("memoXML"));
    memoXML->setReadOnly(true);
    memoXML->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoXML->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    memoLayout->addWidget(memoXML, 1);
    pcXML->addTab(tsMemo, QStringLiteral("Memo"));

    tsTree = new QWidget;
    tsTree->setObjectName(QStringLiteral("tsTree"));
    auto* treeLayout = new QVBoxLayout(tsTree);
    tvXML = new QTreeView(tsTree);
    tvXML->setObjectName(QStringLiteral("tvXML"));
    tvXML->setHeaderHidden(true);
    tvXML->setUniformRowHeights(true);
    fModel = new TXMLTextTreeModel(this);
    tvXML->setModel(fModel);
    treeLayout->addWidget(tvXML);
    pcXML->addTab(tsTree, QStringLiteral("Tree"));

    auto* counts = new QGridLayout;
    // The default counts serve only to get the kinds' names and their order. CntATAs later fills
    // the value labels by position, so both rely on the same list order from ATACountList.
    const QList<std::pair<QString, int>> kinds = ATACountList(TATACounts());
    for (int i = 0; i < kinds.size(); ++i) {
        counts->addWidget(new QLabel(kinds.at(i).first + QLatin1Char(':'), this), 0, 2 * i);
        auto* value = new QLabel(this);
        value->setObjectName(QStringLiteral("lblCount%1").arg(i));
        value->setMinimumWidth(40);
        counts->addWidget(value, 0, 2 * i + 1);
        lblCounts.append(value);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(counts);
    bottom->addStretch(1);
    auto* btnClose = new QPushButton(QStringLiteral("Schließen"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);

    LoadWinPos(this);
    // Restores the last search text; without an ini file the box starts empty.
    if (Env && Env->fIniFile)
        edSeek->setText(Env->fIniFile->ReadString(csIniSection, csIniSeekStr, QString()));

    connect(edSeek, &QLineEdit::textEdited, this, &TfrmXML::seekEdited);
    connect(btnSeekPrev, &QPushButton::clicked, this, [this] { SetSeekPos(-1); });
    connect(btnSeekNext, &QPushButton::clicked, this, [this] { SetSeekPos(1); });
    connect(btnFormat, &QPushButton::clicked, this, &TfrmXML::Formatieren);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmXML::~TfrmXML()
{
    if (Env && Env->fIniFile)
        Env->fIniFile->WriteString(csIniSection, csIniSeekStr, edSeek->text());
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

void TfrmXML::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Reloading on each showing makes the window reflect the document as it is when opened.
    Reload();
}

void TfrmXML::Reload()
{
    TWaitCursor cursor;
    // Without a document module the text stays empty and the tree is cleared.
    const TXMLDocument* doc = dmXML ? &dmXML->XMLDoc : nullptr;
    memoXML->setPlainText(doc ? doc->toXml() : QString());
    if (doc)
        XML2Tree(*doc, tvXML);
    else
        fModel->Clear();
    memoXML->moveCursor(QTextCursor::Start);
    // The text is new: hits of an earlier search would point at lines that changed.
    bSeekDone = false;
    // SetSeekCnt recounts hits in the new text. The search then jumps to the first hit, or selects
    // the first line when there is none.
    SetSeekCnt();
    iSeekPos = 0;
    SetSeekPos(0);
    CntATAs();
}

void TfrmXML::XML2Tree(const TXMLDocument& document, QTreeView* tree)
{
    fModel->Build(document);
    // The network's size counts model items, i.e. the elements that have content.
    iNodes = fModel->Count();
    if (tree->model() != fModel)
        tree->setModel(fModel);
    // E.g. 15000 items open fully, while 30000 open only to depth 2.
    if (iNodes <= ciExpandAllNodes)
        tree->expandAll();
    else
        tree->expandToDepth(ciExpandDepth);
}

void TfrmXML::SetSeekCnt()
{
    // Leading and trailing spaces are also removed from the box itself, so the stored text and the
    // shown text agree.
    const QString text = edSeek->text().trimmed();
    if (edSeek->text() != text)
        edSeek->setText(text);
    // If the text is unchanged and a count has already been done, the hits and the current
    // position are kept.
    if (bSeekDone && text == sSeekStr)
        return;
    sSeekStr = text;
    bSeekDone = true;
    slSeeks.clear();
    iSeekPos = 0;
    if (!text.isEmpty()) {
        int line = 0;
        // Hits are 0-based block numbers stored as strings. A line with several matches counts
        // once, and the match is case sensitive.
        for (QTextBlock block = memoXML->document()->begin(); block.isValid(); block = block.next(), ++line)
            if (block.text().contains(text))
                slSeeks.append(QString::number(line));
    }
    SetSeekLbls();
}

namespace {

// The lines of the text as the user reads them: a final line break ends the last line and
// starts no new one.
int TextLines(const QTextDocument& document)
{
    // Example: "a\nb\n" has three blocks, the last of them empty, giving 2 lines.
    int lines = document.blockCount();
    if (lines > 0 && document.lastBlock().text().isEmpty())
        --lines;
    return lines;
}

} // namespace

void TfrmXML::SetSeekLbls()
{
    // "X" signals no hit; otherwise the position is shown 1-based, e.g. "2 von 5".
    lblSeekCnt->setText(slSeeks.isEmpty() ? QStringLiteral("X")
                                          : QStringLiteral("%1 von %2").arg(iSeekPos + 1).arg(slSeeks.size()));
    if (iSeekPos >= 0 && iSeekPos < slSeeks.size())
        lblSeekLine->setText(QStringLiteral("%1 von %2")
                                 .arg(QString::number(slSeeks.at(iSeekPos).toInt() + 1))
                                 .arg(TextLines(*memoXML->document())));
    else
        lblSeekLine->clear();
}

void TfrmXML::SetSeekPos(int direction)
{
    // Without hits, the first line is selected, but only while the window is shown.
    if (slSeeks.isEmpty()) {
        if (isVisible()) {
            QTextCursor cursor(memoXML->document()->begin());
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            memoXML->setTextCursor(cursor);
        }
        SetSeekLbls();
        return;
    }
    // A direction of 0 jumps to the first hit. Forward wraps from the last hit to the first: with
    // 5 hits, index 4 goes to 0. Backward stops at the first hit.
    if (direction == 0)
        iSeekPos = 0;
    else if (direction > 0)
        iSeekPos = iSeekPos + 1 < slSeeks.size() ? iSeekPos + 1 : 0;
    else if (iSeekPos > 0)
        --iSeekPos;
    SetSeekLbls();
    const QTextBlock block = memoXML->document()->findBlockByNumber(slSeeks.at(iSeekPos).toInt());
    QTextCursor cursor(block);
    // The hit's whole line is selected from its start to its end, then scrolled to the middle of
    // the view.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    memoXML->setTextCursor(cursor);
    memoXML->centerCursor();
    // Focus moves to the text only when the text can take it.
    if (memoXML->isVisible() && memoXML->isEnabled())
        memoXML->setFocus(Qt::OtherFocusReason);
}

void TfrmXML::seekEdited()
{
    // Typing recounts and jumps to the first hit, which moves focus to the text. Focus, with the
    // cursor at the end, is then given back to the box so typing can go on.
    SetSeekCnt();
    SetSeekPos(0);
    edSeek->setFocus(Qt::OtherFocusReason);
    edSeek->end(false);
}

void TfrmXML::CntATAs()
{
    // Without a document, the default counts are shown.
    const QList<std::pair<QString, int>> counts =
        ATACountList(dmXML ? CountATAs(dmXML->XMLDoc) : TATACounts());
    for (int i = 0; i < lblCounts.size(); ++i)
        lblCounts[i]->setText(QString::number(counts.at(i).second));
}

void TfrmXML::Formatieren()
{
    // A missing or empty document leaves everything as it is.
    if (!dmXML || dmXML->XMLDoc.isEmpty())
        return;
    {
        // The inner scope ends this wait cursor before Reload starts its own.
        TWaitCursor cursor;
        try {
            const QString formatted = TXMLDocument::formatXml(dmXML->XMLDoc.toXml());
            // The tree view holds elements of the old tree: let it go first.
            fModel->Clear();
            dmXML->XMLDoc.setXml(formatted);
        } catch (const EXMLError& e) {
            Prot0(e.text(), esErr);
            Meldung(QStringLiteral("Die XML-Ausgabe konnte nicht formatiert werden: %1").arg(e.message()), mtFehler);
            return;
        }
    }
    // Text, tree, hits and counts are rebuilt from the formatted document.
    Reload();
}

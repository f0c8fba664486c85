/*
 * Builds the shared frame for the header sections: a navigator limited to edit, post and cancel on
 * top, and a scroll area whose content widget holds a heading followed by a stretch. Subclasses
 * add grids or widgets above that stretch and fill them with AddEdit, AddRefCombo and
 * AddSubHeading, each of which registers help text for the focus event filter and wires user input
 * to UserChanged. The navigator's before-post hook checks writability and then CheckBeforePost.
 * Its after-post and after-cancel signals lead to Post and Reload, keeping the object tree's work
 * state in step.
 */
#include "editor/header_frame.h"

#include "editor/object_tree.h"
#include "editor/placeholder_frames.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/vela_sngl_btns.h"
#include "model/reference_lists.h"
#include "model/ui/isy_flds.h"
#include "model/xml_header.h"
#include "project/projekt.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Inputs fill the column right of the labels; narrower than this the form scrolls sideways.
constexpr int ciEditWidth = 180;

// Every caption gets a minimum width of 200, so captions in separate grids share a common minimum
// column width.
QLabel* makeLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setMinimumWidth(200);
    return label;
}

} // namespace

TfraHeader::TfraHeader(const QString& name, const QString& heading, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    VelaSnglBtns1 = new TVelaSnglBtns(this);
    VelaSnglBtns1->setObjectName(QStringLiteral("VelaSnglBtns1"));
    VelaSnglBtns1->SetShowDuplicate(false);
    VelaSnglBtns1->SetShowDelete(false);
    outer->addWidget(VelaSnglBtns1);

    sbContent = new QScrollArea(this);
    sbContent->setObjectName(QStringLiteral("sbContent"));
    sbContent->setWidgetResizable(true);
    sbContent->setFrameShape(QFrame::NoFrame);
    pnlContent = new QWidget;
    pnlContent->setObjectName(QStringLiteral("pnlContent"));
    auto* contentLayout = new QVBoxLayout(pnlContent);
    contentLayout->setContentsMargins(12, 8, 12, 8);
    contentLayout->setSpacing(4);
    lblHeading = MakeHeading(heading, pnlContent);
    contentLayout->addWidget(lblHeading);
    // The trailing stretch stays the last item of the layout; AddGrid and AddToContent insert
    // before it, so the content packs at the top.
    contentLayout->addStretch(1);
    sbContent->setWidget(pnlContent);
    outer->addWidget(sbContent, 1);

    connect(VelaSnglBtns1, &TVelaSnglBtns::OnAfterEdit, this, &TfraHeader::afterEdit);
    connect(VelaSnglBtns1, &TVelaSnglBtns::OnAfterCancel, this, &TfraHeader::afterCancel);
    connect(VelaSnglBtns1, &TVelaSnglBtns::OnAfterPost, this, &TfraHeader::afterPost);
    // The writability check runs first and short-circuits, so for a read-only document only its
    // reason is shown and CheckBeforePost is never called.
    VelaSnglBtns1->SetOnBeforePost([this] { return documentWritable() && CheckBeforePost(); });
}

TfraHeader::~TfraHeader()
{
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

QGridLayout* TfraHeader::MakeGrid(QWidget* host)
{
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Column 3 stays empty and takes all spare width, so caption (column 0), mandatory mark (1)
    // and input (2) keep their natural sizes at the left.
    grid->setColumnStretch(3, 1);
    return grid;
}

QGridLayout* TfraHeader::AddGrid()
{
    auto* layout = static_cast<QVBoxLayout*>(pnlContent->layout());
    auto* grid = new QGridLayout;
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(3, 1);
    // Inserting at count − 1 puts the grid just before the trailing stretch: with only heading and
    // stretch present (count 2) it lands at index 1.
    layout->insertLayout(layout->count() - 1, grid);
    return grid;
}

void TfraHeader::AddToContent(QWidget* widget)
{
    auto* layout = static_cast<QVBoxLayout*>(pnlContent->layout());
    // Reparenting to pnlContent before inserting keeps the widget inside the scroll area's content
    // even if it was created with another parent.
    widget->setParent(pnlContent);
    layout->insertWidget(layout->count() - 1, widget);
}

QLineEdit* TfraHeader::AddEdit(QGridLayout* grid, const QString& name, const QString& label, bool pflicht,
                               const TIsyFldHelp& help)
{
    QWidget* host = grid->parentWidget();
    // rowCount gives the next free row, so successive calls stack the inputs one per row.
    const int row = grid->rowCount();
    auto* caption = makeLabel(label, host);
    auto* edit = new QLineEdit(host);
    edit->setObjectName(name);
    edit->setMinimumWidth(ciEditWidth);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    // The mandatory mark takes column 1; optional fields leave it empty, so all inputs still line
    // up in column 2.
    if (pflicht) {
        auto* mark = new QLabel(QStringLiteral("*"), host);
        mark->setObjectName(name + QStringLiteral("Pflicht"));
        mark->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        mark->setToolTip(QStringLiteral("Pflichtfeld"));
        grid->addWidget(mark, row, 1);
    }
    grid->addWidget(edit, row, 2);
    // The help is keyed by the control's pointer; eventFilter looks it up on focus-in.
    fHelp.insert(edit, help);
    edit->installEventFilter(this);
    // textEdited fires only for typing, not for setText, so loading values into the field does not
    // enter the edit state.
    connect(edit, &QLineEdit::textEdited, this, &TfraHeader::UserChanged);
    return edit;
}

QComboBox* TfraHeader::AddRefCombo(QGridLayout* grid, const QString& name, const QString& label,
                                   const QString& table, const TIsyFldHelp& help)
{
    QWidget* host = grid->parentWidget();
    const int row = grid->rowCount();
    auto* caption = makeLabel(label, host);
    auto* combo = new QComboBox(host);
    combo->setObjectName(name);
    combo->setMinimumWidth(ciEditWidth);
    // A long choice does not widen the form; the whole text is the tooltip.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    connect(combo, &QComboBox::currentTextChanged, combo, [combo](const QString& text) { combo->setToolTip(text); });
    // The first entry has empty text and empty data, so ComboValue yields an empty string while
    // nothing is chosen.
    combo->addItem(QString(), QString());
    // Without a reference model the combo holds only the empty entry; pairs whose value is
    // csRefUndefinedValue are skipped.
    if (modRef) {
        const QList<std::pair<QString, QString>> pairs = modRef->Pairs(table);
        for (const auto& [value, text] : pairs)
            if (value != csRefUndefinedValue)
                combo->addItem(text, value);
    }
    caption->setBuddy(combo);
    grid->addWidget(caption, row, 0);
    grid->addWidget(combo, row, 2);
    fHelp.insert(combo, help);
    combo->installEventFilter(this);
    // activated is emitted only on a user choice, not on setCurrentIndex, so SetComboValue leaves
    // the edit state alone.
    connect(combo, &QComboBox::activated, this, &TfraHeader::UserChanged);
    return combo;
}

void TfraHeader::AddSubHeading(QGridLayout* grid, const QString& text)
{
    QWidget* host = grid->parentWidget();
    auto* label = new QLabel(text, host);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    const int row = grid->rowCount();
    // After existing rows, row `row` becomes an empty spacer at least 12 pixels high and the
    // heading goes one below it; e.g. rowCount 3 puts the spacer at 3 and the bold text at 4,
    // spanning columns 0 to 2.
    if (row > 0)
        grid->setRowMinimumHeight(row, 12);
    grid->addWidget(label, row + (row > 0 ? 1 : 0), 0, 1, 3);
}

QString TfraHeader::ComboValue(const QComboBox* combo)
{
    return combo->currentData().toString();
}

void TfraHeader::SetComboValue(QComboBox* combo, const QString& value)
{
    // A value missing from the list is appended with itself as text and data, so an unknown stored
    // code is shown and written back unchanged.
    int index = combo->findData(value);
    if (index < 0) {
        combo->addItem(value, value);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

void TfraHeader::UserChanged()
{
    VelaSnglBtns1->SetPnlState(psEdit);
    if (fTree)
        fTree->SetWorkState(wsEdit);
    // Only one change flag is set: the field catalogue's when it exists, otherwise the project is
    // marked unsaved.
    if (IsyFlds)
        IsyFlds->SetFldChanged(true);
    else if (dmProjekt)
        dmProjekt->SetSaved(false);
}

void TfraHeader::ClearChanged()
{
    if (IsyFlds)
        IsyFlds->SetFldChanged(false);
}

bool TfraHeader::CheckDate(QString& text, const QString& label)
{
    bool ok = true;
    // DocDate reports success through ok and returns the date in the document's notation; on
    // success that text replaces the input.
    const QString date = DocDate(text, &ok);
    if (!ok) {
        Meldung(QStringLiteral("\"%1\" ist kein gültiges Datum für %2. Bitte das Datum als TT.MM.JJJJ oder "
                               "JJJJ-MM-TT eingeben.")
                    .arg(text.trimmed(), label),
                mtFehler);
        return false;
    }
    text = date;
    return true;
}

bool TfraHeader::CheckDate(QLineEdit* edit, const QString& label)
{
    QString text = edit->text();
    if (!CheckDate(text, label)) {
        // Focus goes back to the rejected edit so the user can correct it at once.
        edit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    edit->setText(text);
    return true;
}

bool TfraHeader::documentWritable() const
{
    // With no document loaded, writing counts as allowed.
    if (!dmXML || !dmXML->ReadOnly())
        return true;
    Meldung(dmXML->ReadOnlyReason(), mtWarnung);
    return false;
}

void TfraHeader::Post()
{
    DoPost();
    // Clearing after DoPost makes the stored values count as unchanged.
    ClearChanged();
}

bool TfraHeader::eventFilter(QObject* watched, QEvent* event)
{
    // Help is shown only on focus-in and only when the field catalogue has a help hook; controls
    // not registered in fHelp are passed over.
    if (event->type() == QEvent::FocusIn && IsyFlds && IsyFlds->fOnShowHelp) {
        const auto found = fHelp.constFind(watched);
        if (found != fHelp.constEnd())
            IsyFlds->fOnShowHelp(*found);
    }
    // The base result is returned, so the event is never swallowed here.
    return QFrame::eventFilter(watched, event);
}

void TfraHeader::afterEdit()
{
    if (fTree)
        fTree->SetWorkState(wsEdit);
}

void TfraHeader::afterCancel()
{
    // The changed flag is cleared and the tree told of the cancel before Reload puts the
    // document's values back into the inputs.
    ClearChanged();
    if (fTree)
        fTree->AfterCancel();
    Reload();
}

void TfraHeader::afterPost()
{
    // The tree returns to browsing before the values are stored.
    if (fTree)
        fTree->SetWorkState(wsBrowse);
    Post();
}

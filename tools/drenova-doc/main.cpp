// drenova-doc: renders the user manual from Markdown into a PDF on A4 with Qt alone.
//   drenova-doc <manual.md> <out.pdf>
// Images are found relative to the Markdown file and scaled down to the text width; every
// chapter (heading of level 1) after the first starts on a new page; the list of contents gets
// the chapters' pages; the footer carries the title and "Seite n von m".
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>

#include <cstdio>

namespace {

constexpr int ciResolution = 96;    // layout units of the PDF (points stay vector)
constexpr double crFooterMM = 10.0; // space kept at the bottom of the text for the footer

int fail(const QString& text)
{
    std::fprintf(stderr, "drenova-doc: %s\n", qPrintable(text));
    return 2;
}

// Screenshots are wider than the text: scale every image to at most the text width.
void fitImages(QTextDocument& doc, const QDir& base, double maxWidth)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QImage image(base.filePath(format.name()));
            if (image.isNull())
                continue;
            double width = image.width();
            double height = image.height();
            if (width > maxWidth) {
                height = height * maxWidth / width;
                width = maxWidth;
            }
            format.setWidth(width);
            format.setHeight(height);
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

// Chapters begin on a new page; headings stay with the text that follows them.
void formatHeadings(QTextDocument& doc)
{
    bool first = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 0)
            continue;
        QTextBlockFormat format = block.blockFormat();
        if (level == 1 && !first)
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        format.setTopMargin(level == 1 ? 6 : 10);
        format.setBottomMargin(4);
        if (level == 1)
            first = false;
        QTextCursor(block).setBlockFormat(format);
    }
}

// Tables with room around the text, thin rules and a shaded header row.
void formatTables(QTextDocument& doc)
{
    const QList<QTextFrame*> frames = doc.rootFrame()->childFrames();
    for (QTextFrame* frame : frames) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setCellPadding(3);
        format.setCellSpacing(0);
        format.setBorder(0.5);
        format.setBorderBrush(QColor(150, 150, 150));
        format.setBorderCollapse(true);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setTopMargin(4);
        format.setBottomMargin(8);
        table->setFormat(format);
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(0, column);
            QTextCharFormat shade = cell.format();
            shade.setBackground(QColor(225, 232, 240));
            cell.setFormat(shade);
        }
    }
}

// The list of contents names the chapters without their numbers: each entry whose text is a
// chapter's title gets the page the chapter starts on. Run after the page size is set.
void addContentPages(QTextDocument& doc, double pageHeight)
{
    static const QRegularExpression number(QStringLiteral("^\\d+\\.\\s+"));
    QHash<QString, int> pages;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 1) {
            const QString title = block.text().remove(number).trimmed();
            const double top = doc.documentLayout()->blockBoundingRect(block).top();
            pages.insert(title, int(top / pageHeight) + 1);
        }
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (!block.textList())
            continue;
        const auto it = pages.constFind(block.text().trimmed());
        if (it == pages.constEnd())
            continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock);
        QTextCharFormat format = cursor.charFormat();
        format.setForeground(QColor(90, 90, 90));
        cursor.insertText(QStringLiteral(" … Seite %1").arg(*it), format);
    }
}

QStringList missingImages(const QTextDocument& doc, const QDir& base)
{
    QStringList missing;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QString name = it.fragment().charFormat().toImageFormat().name();
                if (!QFileInfo::exists(base.filePath(name)))
                    missing << name;
            }
    return missing;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("Aufruf: drenova-doc <Handbuch.md> <Handbuch.pdf>"));

    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 kann nicht gelesen werden: %2").arg(args.at(1), source.errorString()));
    const QString markdown = QString::fromUtf8(source.readAll());
    const QDir base = QFileInfo(args.at(1)).absoluteDir();

    {
        // Every image the text names must be there before anything is written.
        QTextDocument check;
        check.setMarkdown(markdown);
        const QStringList missing = missingImages(check, base);
        if (!missing.isEmpty())
            return fail(QStringLiteral("Bilder fehlen: ") + missing.join(QStringLiteral(", ")));
    }
    const QString out = args.at(2);
    QDir().mkpath(QFileInfo(out).absolutePath());
    const QString temp = out + QStringLiteral(".part");
    int pageCount = 0;
    {
        QPdfWriter writer(temp);
        writer.setResolution(ciResolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(22, 18, 18, 15), QPageLayout::Millimeter);
        writer.setTitle(QStringLiteral("Drenova-Handbuch"));
        writer.setCreator(QStringLiteral("drenova-doc"));

        const QRectF body = writer.pageLayout().paintRectPixels(ciResolution);
        const double footer = crFooterMM / 25.4 * ciResolution;

        QTextDocument doc;
        doc.setBaseUrl(QUrl::fromLocalFile(base.absolutePath() + QLatin1Char('/')));
        doc.documentLayout()->setPaintDevice(&writer);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        doc.setDefaultFont(font);
        doc.setDocumentMargin(0);
        doc.setMarkdown(markdown);
        fitImages(doc, base, body.width());
        formatHeadings(doc);
        formatTables(doc);
        const QSizeF page(body.width(), body.height() - footer);
        doc.setPageSize(page);
        addContentPages(doc, page.height());
        pageCount = doc.pageCount();

        QPainter painter(&writer);
        if (!painter.isActive())
            return fail(QStringLiteral("%1 kann nicht geschrieben werden").arg(temp));
        QFont small = font;
        small.setPointSizeF(8);
        for (int i = 0; i < pageCount; ++i) {
            if (i > 0)
                writer.newPage();
            painter.save();
            painter.translate(0, -i * page.height());
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, i * page.height(), page.width(), page.height());
            painter.setClipRect(context.clip);
            doc.documentLayout()->draw(&painter, context);
            painter.restore();

            const QRectF line(0, body.height() - footer * 0.6, body.width(), footer * 0.6);
            painter.setFont(small);
            painter.setPen(QColor(90, 90, 90));
            painter.drawLine(QPointF(0, line.top()), QPointF(body.width(), line.top()));
            painter.drawText(line, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Drenova-Handbuch"));
            painter.drawText(line, Qt::AlignRight | Qt::AlignBottom,
                             QStringLiteral("Seite %1 von %2").arg(i + 1).arg(pageCount));
        }
    }
    QFile::remove(out);
    if (!QFile::rename(temp, out))
        return fail(QStringLiteral("%1 kann nicht geschrieben werden").arg(out));
    std::printf("%s: %d Seiten\n", qPrintable(out), pageCount);
    return 0;
}

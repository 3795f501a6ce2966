// The two PDF report builders of the main window: one Letter page with the
// graph as a picture, a logo, three header lines and the rate table ruled as a
// grid, with two value columns (a report period of days or of hours) or four
// (both periods). Coordinates are PDF points with the origin at the bottom
// left of the page.
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/window1.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "pdf/pdf_writer.h"
#include "pdf/report_files.h"
#include "platform/diaglog.h"
#include "platform/failure.h"
#include "platform/figure_widget.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/numbers.h"
#include "report/table_strings.h"

namespace {

// What differs between the two layouts.
struct ReportLayout {
    const char* method;              // the builder's name, for the log
    std::vector<double> fractions;   // inner column boundaries, as parts of the table's width
    float allDataSize;               // the heading's size in points
};

// The texts of the table as one layout reads them from its record.
struct TableTexts {
    QString date;
    QString rSquared;
    std::vector<QString> columnLabels;             // left to right
    std::vector<std::array<QString, 3>> cells;     // per value column: the three rows
};

template <typename Record>
TableTexts TextsOf(const Record& r) {
    TableTexts texts{r.header_Date, r.r_Squared_Label, {}, {}};
    for (const QString* label : report::ColumnLabels(r))
        texts.columnLabels.push_back(*label);
    for (const report::CellColumn& column : report::CellColumns(r))
        texts.cells.push_back({*column.at(0), *column.at(1), *column.at(2)});
    return texts;
}

// Double to a whole number of points, truncated toward zero.
std::int64_t Trunc(double v) { return num::SaturatingToInt64(v); }
float F(std::int64_t v) { return static_cast<float>(v); }

// `file` is the chosen destination, or empty when none was asked for yet.
void NotSaved(const ReportLayout& layout, const QString& file, const QString& why) {
    Failure::Report({.where = QLatin1String(layout.method) + QStringLiteral(": the report was not saved"),
                     .what = QStringLiteral("The PDF report was not saved."),
                     .file = file,
                     .why = why});
}

// The graph canvas drawn at scale 1 into a 32-bit picture of its own size.
QImage GraphPicture(FigureWidget* figure) {
    if (!figure)
        throw std::logic_error("the main window has no graph canvas Figure1");
    QImage picture = figure->RenderToImage();
    // An opaque picture: the page gets the graph without a soft mask.
    if (!picture.isNull() && picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    return picture;
}

// The 2-column report's logo, a PNG picture among the resources.
void DrawPngLogo(pdfw::Document& doc, pdfw::Page& page) {
    const QString path = Folders::resources() + QStringLiteral("/Basinscope_Color_Transparent_Small.png");
    QImageReader reader(path, "png");
    const QImage logo = reader.read();
    if (logo.isNull()) {
        DiagLog::write(QStringLiteral("PDF logo not drawn: cannot read %1: %2").arg(path, reader.errorString()));
        return;
    }
    const pdfw::Image image = doc.LoadImage(logo);
    if (image.isNull()) {
        DiagLog::write(QStringLiteral("PDF logo not drawn: the PDF library did not take %1").arg(path));
        return;
    }
    page.DrawImage(image, 55, 355, static_cast<float>(image.width() * 0.2), static_cast<float>(image.height() * 0.2));
}

// The 4-column report's logo, JPEG data handed to the page unchanged.
void DrawJpegLogo(pdfw::Document& doc, pdfw::Page& page) {
    const QString path = Folders::resources() + QStringLiteral("/HarwickeMfgLogo.jpg");
    QByteArray buffer;
    QFile stream(path);
    if (stream.open(QIODevice::ReadOnly)) {
        while (!stream.atEnd()) {
            const QByteArray block = stream.read(4096);
            if (block.isEmpty()) {
                // A read error: atEnd() would never turn true.
                DiagLog::write(QStringLiteral("PDF logo: cannot read %1: %2").arg(path, stream.errorString()));
                buffer.clear();
                break;
            }
            buffer += block;
        }
        stream.close();
    } else {
        Failure::Report({.where = QStringLiteral("PDF logo not opened"),
                         .what = QStringLiteral("Could not open stream"),
                         .file = path,
                         .why = stream.errorString()});
    }
    const pdfw::Image image = doc.LoadJpegImage(buffer);
    if (image.isNull()) {
        DiagLog::write(buffer.isEmpty()
                           ? QStringLiteral("PDF logo not drawn: no data from %1").arg(path)
                           : QStringLiteral("PDF logo not drawn: %1 is not a JPEG picture the PDF library reads").arg(path));
        return;
    }
    page.DrawImage(image, 40, 730, static_cast<float>(image.width() * 0.3), static_cast<float>(image.height() * 0.3));
}

// The graph picture, kept as "TempImage.png" in the user's private temporary
// folder; the page takes the picture from memory. A report is made only where
// PNG pictures can be read: without a reader the export stops here (nothing),
// and says so rather than fail silently.
std::optional<QImage> KeepGraphPicture(Window1& w, const ReportLayout& layout) {
    const QImage picture = GraphPicture(w.Figure1());
    if (QImageWriter::supportedImageFormats().contains("png")) {
        QString why;
        if (!pdfw::WriteTempImage(picture, why))
            DiagLog::write(QLatin1String(layout.method) + QStringLiteral(": ") + why);
    }
    if (!QImageReader::supportedImageFormats().contains("png")) {
        NotSaved(layout, QString(), QStringLiteral("this system cannot read PNG pictures"));
        return std::nullopt;
    }
    return picture;
}

void DrawGraph(pdfw::Document& doc, pdfw::Page& page, const QImage& picture, const ReportLayout& layout) {
    const pdfw::Image graph = doc.LoadImage(picture);
    if (graph.isNull())
        DiagLog::write(QLatin1String(layout.method) + QStringLiteral(": the graph picture is empty"));
    page.SetLetterPortrait();
    page.DrawImage(graph, 50, 350, 506, 343);
}

// The title, the subtitle and the date, centred across the page, one line
// each: a text too wide for its line shows its beginning and "…".
void DrawHeader(Window1& w, pdfw::Page& page, const pdfw::Font& regular, const QString& dateText) {
    auto* titlePanel = w.Container_1_Title();
    auto* subtitlePanel = w.Container_2_SubTitle();
    if (!titlePanel || !subtitlePanel)
        throw std::logic_error("the main window has no title or subtitle panel");
    const QString title = Window1::m_util_FilterString(titlePanel->GetTextFieldValue());
    const QString subtitle = Window1::m_util_FilterString(subtitlePanel->GetTextFieldValue());
    const QString date = Window1::m_util_FilterString(dateText);
    // The header rectangles have their bottom (750) above their top: each
    // sets exactly one line with its top at `top`.
    page.BeginText();
    page.SetFont(regular, 9);
    page.TextLine(title, 10, 725, static_cast<float>(double(page.Width()) - 10), 750, pdfw::Align::Center);
    page.SetFont(regular, 8);
    page.TextLine(subtitle, 10, 715, static_cast<float>(double(page.Width()) - 10), 750, pdfw::Align::Center);
    page.SetFont(regular, 7);
    page.TextLine(date, 10, 705, static_cast<float>(double(page.Width()) - 10), 750, pdfw::Align::Center);
    page.EndText();
}

void SetInformationAndPen(pdfw::Document& doc, pdfw::Page& page) {
    doc.SetAuthor(QStringLiteral("Basinscope"));
    doc.SetCreator(QStringLiteral("Basinscope"));
    doc.SetTitle(QStringLiteral("Basinscope Sample Report"));
    doc.SetKeywords(QStringLiteral("Basinscope"));
    doc.SetSubject(QStringLiteral("Basinscope"));
    page.SetStrokeBlack();
    page.SetLineWidth(0.5f);
}

// Where the table's rules lie: the verticals left to right (the last is the
// right edge), the seven horizontals top to bottom.
struct TableGrid {
    std::int64_t right = 0;
    std::vector<std::int64_t> columns;
    std::vector<std::int64_t> rows;
};

// Seven rules across, then the verticals left to right.
TableGrid DrawGrid(pdfw::Page& page, const ReportLayout& layout) {
    TableGrid grid;
    const std::int64_t R = Trunc(double(page.Width()) - 55);
    grid.right = R;
    std::vector<std::int64_t>& col_coordinate = grid.columns;
    col_coordinate.push_back(50);
    for (double f : layout.fractions)
        col_coordinate.push_back(Trunc(50 + f * double(R - 50)));
    col_coordinate.push_back(R);
    std::int64_t y = 330;
    for (int i = 0; i <= 6; ++i) {
        grid.rows.push_back(y);
        // Under the caption only the value columns are ruled: the label
        // column is one open box from 315 down to 285.
        const std::int64_t xs = i == 2 ? col_coordinate.at(1) : 50;
        page.StrokeLine(F(xs), F(y), F(R), F(y));
        y -= 15;
    }
    const std::size_t last = col_coordinate.size() - 1;
    for (std::size_t k = 0; k <= last; ++k) {
        const std::int64_t top = (k == 0 || k == last) ? 330 : (k == 1 ? 315 : 300);
        page.StrokeLine(F(col_coordinate.at(k)), F(top), F(col_coordinate.at(k)), 240);
    }
    return grid;
}

// The heading, the captions and the cells. A band's text rectangle runs from
// 2 to 4 points below the rule above it, so each text sets one line at most.
void DrawTableTexts(pdfw::Page& page, const TableGrid& grid, const ReportLayout& layout, const TableTexts& texts,
                    const pdfw::Font& bold, const pdfw::Font& regular) {
    const std::vector<std::int64_t>& col_coordinate = grid.columns;
    const std::vector<std::int64_t>& row_coordinate = grid.rows;
    const std::int64_t R = grid.right;
    const auto top = [&](std::size_t k) { return F(row_coordinate.at(k) - 2); };
    const auto bottom = [&](std::size_t k) { return F(row_coordinate.at(k) - 4); };
    if (!bold.isNull()) {
        page.BeginText();
        page.SetFont(bold, layout.allDataSize);
        // Centred on the page, not on the table.
        page.TextRect(QStringLiteral("All Data"), 10, 328, static_cast<float>(double(page.Width()) - 10), 270,
                      pdfw::Align::Center);
        page.EndText();

        page.BeginText();
        page.MoveTextPosition(F(col_coordinate.at(0)), F(row_coordinate.at(3)));
        page.SetFont(bold, 8);
        // The trailing blank keeps the right-aligned captions off the rule.
        for (std::size_t j = 0; j < report::kRowCaptions.size(); ++j)
            page.TextRect(QLatin1String(report::kRowCaptions.at(j)) + QLatin1Char(' '), F(col_coordinate.at(0)),
                          top(j + 3), F(col_coordinate.at(1)), bottom(j + 3), pdfw::Align::Right);
        page.TextRect(QStringLiteral("Estimated Rates (R2 = ") + texts.rSquared + QStringLiteral(")"),
                      F(col_coordinate.at(1)), top(1), F(R), bottom(1), pdfw::Align::Center);
        for (std::size_t k = 0; k < texts.columnLabels.size(); ++k)
            page.TextRect(texts.columnLabels.at(k), F(col_coordinate.at(k + 1)), top(2), F(col_coordinate.at(k + 2)),
                          bottom(2), pdfw::Align::Center);
        page.EndText();
    }
    if (!regular.isNull()) {
        page.BeginText();
        page.MoveTextPosition(50, 285);
        page.SetFont(regular, 8);
        for (std::size_t k = 0; k < texts.cells.size(); ++k) {
            for (std::size_t j = 0; j < 3; ++j)
                page.TextRect(texts.cells.at(k).at(j), F(col_coordinate.at(k + 1)), top(j + 3),
                              F(col_coordinate.at(k + 2)), bottom(j + 3), pdfw::Align::Center);
        }
        page.EndText();
    }
}

void LogPageSize(pdfw::Page& page) {
    DiagLog::write(QStringLiteral("pdfPage.Width  = ") + num::PlainText(page.Width()));
    DiagLog::write(QStringLiteral("pdfPage.Height = ") + num::PlainText(page.Height()));
}

// A cancelled dialog ends the export silently. The file is replaced only by a
// complete report; a failed write leaves it as it was.
void SaveToChosenFile(pdfw::Document& doc, const ReportLayout& layout) {
    const std::optional<QString> destination =
        FileDialogs::current().saveFile(QStringLiteral("PDF BasinscopeReport.pdf"), QStringLiteral("*.*"));
    if (!destination || destination->isEmpty())
        return;
    QString why;
    const std::optional<QByteArray> bytes = doc.SaveToMemory(why);
    if (!bytes) {
        NotSaved(layout, *destination, why);
        return;
    }
    if (!pdfw::WriteReport(*destination, *bytes, why))
        NotSaved(layout, *destination, why);
}

// The pipeline both builders share, in this order.
void ExportReport(Window1& w, const ReportLayout& layout, const TableTexts& texts,
                  void (*drawLogo)(pdfw::Document&, pdfw::Page&)) {
    const std::optional<QImage> picture = KeepGraphPicture(w, layout);
    if (!picture)
        return;
    pdfw::Document doc;
    pdfw::Page page = doc.AddPage();
    DrawGraph(doc, page, *picture, layout);
    drawLogo(doc, page);
    const pdfw::Font regular = doc.GetFont("Helvetica");
    const pdfw::Font bold = doc.GetFont("Helvetica-Bold");
    page.SetFillBlack();
    if (!regular.isNull())
        DrawHeader(w, page, regular, texts.date);
    SetInformationAndPen(doc, page);
    const TableGrid grid = DrawGrid(page, layout);
    DrawTableTexts(page, grid, layout, texts, bold, regular);
    LogPageSize(page);
    SaveToChosenFile(doc, layout);
}

}  // namespace

void Window1::m_table_Create_2_column_PDF() {
    static const ReportLayout layout{"m_table_Create_2_column_PDF", {0.34, 0.68}, 9};
    const std::shared_ptr<TableStrings_2_Col> record = p_table_data_Current_2_Column_Table_Contents;
    if (!record)
        throw std::logic_error("the main window has no 2-column table record");
    ExportReport(*this, layout, TextsOf(*record), &DrawPngLogo);
}

void Window1::m_table_Create_4_column_PDF() {
    static const ReportLayout layout{"m_table_Create_4_column_PDF", {0.28, 0.46, 0.64, 0.82}, 8};
    const std::shared_ptr<TableStrings_4_Col> record = p_table_data_Current_4_Column_Table_Contents;
    if (!record)
        throw std::logic_error("the main window has no 4-column table record");
    ExportReport(*this, layout, TextsOf(*record), &DrawJpegLogo);
}

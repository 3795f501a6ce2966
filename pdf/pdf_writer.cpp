/*
 * Wraps the libharu (HPDF) C API in page, font, image and document objects for the PDF report.
 * Every library call is judged by Document::Check, which logs a failing status or an error the
 * library raised through OnError, returns false and clears the error. A Page with no handle
 * ignores every call, so after a failed AddPage all drawing on that page does nothing. Text
 * becomes Windows-1252 bytes, is trimmed to what its rectangle could show and is then set by the
 * library. SaveToMemory renders the document into a byte array.
 */
#include "pdf/pdf_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "pdf/win_ansi.h"
#include "platform/diaglog.h"
#include "platform/text_fit.h"

namespace pdfw {

namespace {

// Formats a status in hexadecimal with at least four digits; for example, 4097 gives 0x1001.
QString Hex(HPDF_STATUS v) { return QStringLiteral("0x%1").arg(static_cast<qulonglong>(v), 4, 16, QLatin1Char('0')); }

}  // namespace

// ---------------------------------------------------------------- Image

unsigned Image::width() const { return mHandle ? HPDF_Image_GetWidth(mHandle) : 0u; }
unsigned Image::height() const { return mHandle ? HPDF_Image_GetHeight(mHandle) : 0u; }

// ---------------------------------------------------------------- Page

void Page::SetLetterPortrait() {
    if (mHandle)
        mDoc->Check(HPDF_Page_SetSize(mHandle, HPDF_PAGE_SIZE_LETTER, HPDF_PAGE_PORTRAIT), "Page_SetSize");
}

float Page::Width() {
    if (!mHandle)
        return 0;
    const float w = HPDF_Page_GetWidth(mHandle);
    // The getter returns no status, so Check is given HPDF_OK and fails only on an error the
    // library raised during the call.
    mDoc->Check(HPDF_OK, "Page_GetWidth");
    return w;
}

float Page::Height() {
    if (!mHandle)
        return 0;
    const float h = HPDF_Page_GetHeight(mHandle);
    mDoc->Check(HPDF_OK, "Page_GetHeight");
    return h;
}

void Page::SetFillBlack() {
    if (mHandle)
        mDoc->Check(HPDF_Page_SetRGBFill(mHandle, 0, 0, 0), "Page_SetRGBFill");
}

void Page::SetStrokeBlack() {
    if (mHandle)
        mDoc->Check(HPDF_Page_SetRGBStroke(mHandle, 0, 0, 0), "Page_SetRGBStroke");
}

void Page::SetLineWidth(float w) {
    if (mHandle)
        mDoc->Check(HPDF_Page_SetLineWidth(mHandle, w), "Page_SetLineWidth");
}

void Page::StrokeLine(float x1, float y1, float x2, float y2) {
    if (!mHandle)
        return;
    // A failed MoveTo is taken to have begun no path, so nothing is drawn and nothing needs
    // ending.
    if (!mDoc->Check(HPDF_Page_MoveTo(mHandle, x1, y1), "Page_MoveTo"))
        return;
    // A path that was begun must be ended, or the page refuses what follows.
    mDoc->Check(HPDF_Page_LineTo(mHandle, x2, y2), "Page_LineTo");
    mDoc->Check(HPDF_Page_Stroke(mHandle), "Page_Stroke");
}

void Page::BeginText() {
    if (mHandle)
        mDoc->Check(HPDF_Page_BeginText(mHandle), "Page_BeginText");
}

void Page::EndText() {
    if (mHandle)
        mDoc->Check(HPDF_Page_EndText(mHandle), "Page_EndText");
}

void Page::SetFont(const Font& font, float size) {
    if (mHandle && font.mHandle)
        mDoc->Check(HPDF_Page_SetFontAndSize(mHandle, font.mHandle, size), "Page_SetFontAndSize");
}

void Page::MoveTextPosition(float x, float y) {
    if (mHandle)
        mDoc->Check(HPDF_Page_MoveTextPos(mHandle, x, y), "Page_MoveTextPos");
}

// May set several lines: the bytes are trimmed only to what the whole rectangle could hold, and
// the library wraps them.
void Page::TextRect(const QString& text, float left, float top, float right, float bottom, Align align) {
    SetTextRect(ToWinAnsi(text), left, top, right, bottom, align);
}

// Sets a single line: the text is first fitted to the rectangle's width, with an ellipsis where it
// is cut, and then set in the rectangle.
void Page::TextLine(const QString& text, float left, float top, float right, float bottom, Align align) {
    if (!mHandle)
        return;
    SetTextRect(FitToWidth(ToWinAnsi(text), right - left), left, top, right, bottom, align);
}

// ShowableStart first bounds the work to one line's worth of glyphs plus one. FitLine then tries
// candidates with fits, which measures them with the page's current font.
QByteArray Page::FitToWidth(const QByteArray& bytes, float width) {
    bool cut = false;
    const QByteArray start = ShowableStart(bytes, width, 1, cut);
    // The library's own measure, so that a line that fits here is one the
    // text rectangle sets whole.
    const auto fits = [&](const QString& line) {
        const QByteArray text = line.toLatin1();
        // Empty text always fits; with a zero or negative width, nothing else fits.
        if (text.isEmpty())
            return true;
        if (width <= 0)
            return false;
        // MeasureText returns how many bytes fit within width without word wrap (HPDF_FALSE); the
        // line fits when that count covers every byte.
        const HPDF_UINT n = HPDF_Page_MeasureText(mHandle, text.constData(), width, HPDF_FALSE, nullptr);
        return mDoc->Check(HPDF_OK, "Page_MeasureText") && n >= static_cast<HPDF_UINT>(text.size());
    };
    // Seen as Latin-1, every byte is one character, so the fitting cuts
    // between bytes; "\x85" is the ellipsis in Windows-1252.
    const QString line = textfit::FitLine(QString::fromLatin1(start), fits, QString(QChar(0x85)),
                                          cut ? textfit::Given::Beginning : textfit::Given::Whole);
    return line.toLatin1();
}

// Returns bytes unchanged, or only their beginning with cut set, so later measuring never walks a
// text far longer than could ever show.
QByteArray Page::ShowableStart(const QByteArray& bytes, float width, int lines, bool& cut) {
    cut = false;
    // The library refuses longer texts outright; one byte stays free for "…".
    qsizetype most = HPDF_LIMIT_MAX_STRING_LEN - 1;
    // Each glyph that takes room takes at least the narrowest one's width, so
    // a line holds at most width / narrowest of them. The codes the font
    // draws with no width at all (the C0 controls) do not count.
    std::array<bool, 256> takesRoom{};
    // narrowest stays 0 when no code has a width or measuring raised an error; then only the
    // library's length limit applies.
    float narrowest = 0;
    char one[2] = {0, 0};
    // Code 0 is skipped because its one-character string would be empty.
    for (int code = 1; code < 256; ++code) {
        one[0] = static_cast<char>(code);
        const float w = HPDF_Page_TextWidth(mHandle, one);
        takesRoom.at(static_cast<size_t>(code)) = w > 0;
        if (w > 0 && (narrowest == 0 || w < narrowest))
            narrowest = w;
    }
    // A single Check follows all 255 calls: any error raised while measuring discards the measured
    // minimum.
    if (!mDoc->Check(HPDF_OK, "Page_TextWidth"))
        narrowest = 0;
    if (narrowest > 0 && width > 0) {
        // One glyph more than could ever show, so the beginning kept always
        // overflows the rectangle when anything is left off.
        const double showable = std::floor(double(width) / double(narrowest)) * std::max(lines, 1) + 1;
        double seen = 0;
        for (qsizetype i = 0; i < bytes.size() && i < most; ++i) {
            // Zero-width bytes pass without being counted, so control characters never shorten
            // what is kept.
            if (takesRoom.at(static_cast<unsigned char>(bytes.at(i))) && ++seen > showable) {
                most = i;
                break;
            }
        }
    }
    if (bytes.size() <= most)
        return bytes;
    cut = true;
    return bytes.left(most);
}

// Sets the bytes through the library's text rectangle, aligned right for Align::Right and centred
// for any other value.
void Page::SetTextRect(const QByteArray& bytes, float left, float top, float right, float bottom, Align align) {
    if (!mHandle)
        return;
    // The lines the rectangle could hold, counted generously: the library
    // moves down by no less than the smaller of the font size and the leading.
    const float size = HPDF_Page_GetCurrentFontSize(mHandle);
    const float leading = HPDF_Page_GetTextLeading(mHandle);
    const float advance = leading > 0 ? std::min(leading, size) : size;
    // Counts a first line plus one per advance of the height. For example, top 700 and bottom 664
    // at size 12 with no leading give 1 + 3 = 4. The cap of a million keeps the int conversion in
    // range.
    int lines = 1;
    if (advance > 0 && top > bottom)
        lines += static_cast<int>(std::min(double(top - bottom) / double(advance), 1e6));
    bool cut = false;
    const QByteArray shown = ShowableStart(bytes, right - left, lines, cut);
    HPDF_UINT length = 0;
    HPDF_STATUS st = HPDF_Page_TextRect(mHandle, left, top, right, bottom, shown.constData(),
                                        align == Align::Right ? HPDF_TALIGN_RIGHT : HPDF_TALIGN_CENTER, &length);
    // Not all of the text fitted: only the words that fit are set, as intended.
    if (st == HPDF_PAGE_INSUFFICIENT_SPACE)
        st = HPDF_OK;
    mDoc->Check(st, "Page_TextRect");
}

void Page::DrawImage(const Image& image, float x, float y, float width, float height) {
    if (mHandle && image.mHandle)
        mDoc->Check(HPDF_Page_DrawImage(mHandle, image.mHandle, x, y, width, height), "Page_DrawImage");
}

// ---------------------------------------------------------------- Document

Document::Document() {
    // No HPDF_SetCompressionMode: the report's streams stay uncompressed.
    mDoc = HPDF_New(&Document::OnError, this);
    // A null handle is reported as std::bad_alloc, so every Document that is built holds a library
    // document.
    if (!mDoc)
        throw std::bad_alloc();
}

// HPDF_Free releases the pages, fonts and images the document made, so Page, Font and Image
// objects must not outlive it.
Document::~Document() { HPDF_Free(mDoc); }

void HPDF_STDCALL Document::OnError(HPDF_STATUS error, HPDF_STATUS detail, void* self) noexcept {
    // Called from inside the library: record only, never throw or jump.
    auto* doc = static_cast<Document*>(self);
    // Only the first error since the last clear is kept; later ones are dropped until ClearError
    // runs.
    if (doc && doc->mRaised == HPDF_OK) {
        doc->mRaised = error;
        doc->mRaisedDetail = detail;
    }
}

bool Document::Check(HPDF_STATUS status, const char* what) {
    // The error raised through OnError comes first, then the library's own error state, and only
    // then the status passed in.
    HPDF_STATUS error = mRaised != HPDF_OK ? mRaised : HPDF_GetError(mDoc);
    HPDF_STATUS detail = mRaised != HPDF_OK ? mRaisedDetail : HPDF_GetErrorDetail(mDoc);
    if (error == HPDF_OK)
        error = status;
    if (error == HPDF_OK)
        return true;
    // Each failure is counted and logged with the name of the failing step and the error in
    // hexadecimal.
    ++mErrorCount;
    DiagLog::write(QStringLiteral("PDF writer: %1 failed (error %2, detail %3)")
                       .arg(QLatin1String(what), Hex(error), QString::number(detail)));
    // Clearing both error states lets the next call be judged on its own; without it, one error
    // would fail every later Check.
    ClearError();
    return false;
}

void Document::ClearError() {
    HPDF_ResetError(mDoc);
    mRaised = HPDF_OK;
    mRaisedDetail = HPDF_OK;
}

Page Document::AddPage() {
    HPDF_Page page = HPDF_AddPage(mDoc);
    // A null page becomes a failed check, and the Page gets a null handle, so every later call on
    // it does nothing.
    if (!Check(page ? HPDF_OK : HPDF_FAILD_TO_ALLOC_MEM, "AddPage"))
        page = nullptr;
    return Page(this, page);
}

Font Document::GetFont(const char* name) {
    // Fonts are requested in WinAnsiEncoding, to match the ToWinAnsi bytes that every text is
    // turned into.
    HPDF_Font font = HPDF_GetFont(mDoc, name, "WinAnsiEncoding");
    if (!Check(font ? HPDF_OK : HPDF_INVALID_FONT_NAME, "GetFont"))
        font = nullptr;
    return Font(font);
}

Image Document::LoadImage(const QImage& picture) {
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return Image();
    const auto w = static_cast<qsizetype>(picture.width());
    const auto h = static_cast<qsizetype>(picture.height());
    const bool withAlpha = picture.hasAlphaChannel();
    // PDF wants the samples tightly packed, top row first; QImage pads each
    // scan line to 4 bytes, so the rows are copied one by one.
    QByteArray rgb(w * h * 3, Qt::Uninitialized);
    QByteArray alpha;
    if (withAlpha) {
        const QImage src = picture.convertToFormat(QImage::Format_RGBA8888);
        alpha = QByteArray(w * h, Qt::Uninitialized);
        char* out = rgb.data();
        char* outA = alpha.data();
        for (qsizetype y = 0; y < h; ++y) {
            const uchar* line = src.constScanLine(static_cast<int>(y));
            for (qsizetype x = 0; x < w; ++x) {
                *out++ = static_cast<char>(line[4 * x]);
                *out++ = static_cast<char>(line[4 * x + 1]);
                *out++ = static_cast<char>(line[4 * x + 2]);
                *outA++ = static_cast<char>(line[4 * x + 3]);
            }
        }
    } else {
        // Format_RGB888 holds 3 bytes per pixel, so only the 3 × w bytes of each row are copied
        // and the padding is left behind.
        const QImage src = picture.convertToFormat(QImage::Format_RGB888);
        for (qsizetype y = 0; y < h; ++y)
            std::copy_n(src.constScanLine(static_cast<int>(y)), 3 * w, rgb.data() + 3 * w * y);
    }
    const auto uw = static_cast<HPDF_UINT>(w);
    const auto uh = static_cast<HPDF_UINT>(h);
    HPDF_Image image = HPDF_LoadRawImageFromMem(mDoc, reinterpret_cast<const HPDF_BYTE*>(rgb.constData()), uw, uh,
                                                HPDF_CS_DEVICE_RGB, 8);
    if (!Check(image ? HPDF_OK : HPDF_INVALID_IMAGE, "LoadRawImageFromMem"))
        return Image();
    if (withAlpha) {
        HPDF_Image mask = HPDF_LoadRawImageFromMem(mDoc, reinterpret_cast<const HPDF_BYTE*>(alpha.constData()), uw, uh,
                                                   HPDF_CS_DEVICE_GRAY, 8);
        if (Check(mask ? HPDF_OK : HPDF_INVALID_IMAGE, "LoadRawImageFromMem (mask)"))
            Check(HPDF_Image_AddSMask(image, mask), "Image_AddSMask");
    }
    return Image(image);
}

Image Document::LoadJpegImage(const QByteArray& data) {
    // The library makes a degenerate 0 x 0 image of an empty buffer.
    if (data.isEmpty())
        return Image();
    HPDF_Image image = HPDF_LoadJpegImageFromMem(mDoc, reinterpret_cast<const HPDF_BYTE*>(data.constData()),
                                                 static_cast<HPDF_UINT>(data.size()));
    if (!Check(image ? HPDF_OK : HPDF_UNSUPPORTED_JPEG_FORMAT, "LoadJpegImageFromMem"))
        return Image();
    return Image(image);
}

void Document::SetInfo(HPDF_InfoType type, const QString& v, const char* what) {
    // Info strings go through the same Windows-1252 conversion as page text; a failure is logged
    // but not returned.
    Check(HPDF_SetInfoAttr(mDoc, type, ToWinAnsi(v).constData()), what);
}

void Document::SetAuthor(const QString& v) { SetInfo(HPDF_INFO_AUTHOR, v, "SetInfoAttr (Author)"); }
void Document::SetCreator(const QString& v) { SetInfo(HPDF_INFO_CREATOR, v, "SetInfoAttr (Creator)"); }
void Document::SetTitle(const QString& v) { SetInfo(HPDF_INFO_TITLE, v, "SetInfoAttr (Title)"); }
void Document::SetKeywords(const QString& v) { SetInfo(HPDF_INFO_KEYWORDS, v, "SetInfoAttr (Keywords)"); }
void Document::SetSubject(const QString& v) { SetInfo(HPDF_INFO_SUBJECT, v, "SetInfoAttr (Subject)"); }

// Renders the document into the library's stream and reads it back in chunks of at most 1 MiB. Any
// failure returns nothing, with a reason in why.
std::optional<QByteArray> Document::SaveToMemory(QString& why) {
    const auto fail = [&](const char* what) -> std::optional<QByteArray> {
        const HPDF_STATUS error = mRaised != HPDF_OK ? mRaised : HPDF_GetError(mDoc);
        why = QStringLiteral("the PDF library could not write the document (%1, error %2)")
                  .arg(QLatin1String(what), Hex(error));
        // HPDF_INVALID_STREAM makes Check fail and log even when the library recorded no error,
        // and Check then clears the error state.
        Check(HPDF_INVALID_STREAM, what);
        return std::nullopt;
    };
    // An OK status is not enough: an error raised through OnError during the save also fails it.
    if (HPDF_SaveToStream(mDoc) != HPDF_OK || mRaised != HPDF_OK)
        return fail("SaveToStream");
    const HPDF_UINT32 size = HPDF_GetStreamSize(mDoc);
    if (size == 0)
        return fail("GetStreamSize");
    if (HPDF_ResetStream(mDoc) != HPDF_OK || mRaised != HPDF_OK)
        return fail("ResetStream");
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    HPDF_UINT32 done = 0;
    while (done < size) {
        HPDF_UINT32 n = std::min<HPDF_UINT32>(size - done, 1u << 20);
        const HPDF_STATUS st = HPDF_ReadFromStream(mDoc, reinterpret_cast<HPDF_BYTE*>(out.data()) + done, &n);
        done += n;
        // End-of-stream counts as success only when it arrives with the last byte.
        if (st != HPDF_OK && !(st == HPDF_STREAM_EOF && done == size))
            return fail("ReadFromStream");
        // A read that returns no bytes and no error would otherwise loop forever; it ends the
        // loop, and the size check below then fails.
        if (n == 0)
            break;
    }
    if (done != size)
        return fail("ReadFromStream");
    // Reaching the end of the stream may leave an end-of-stream error behind.
    ClearError();
    return out;
}

}  // namespace pdfw

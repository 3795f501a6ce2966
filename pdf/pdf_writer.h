#pragma once
// A thin layer over libharu for the report: one document, its pages, the two
// base fonts, images and text rectangles.
//
// libharu reports a failure by raising an error in the document; while that
// error stands, every later call quietly does nothing (fonts and images come
// back null, the save writes nothing). So every call here checks its status,
// logs a failure, and clears the library's error state before returning, and
// the library's error callback only records: it never throws or jumps through
// the library's C frames. A failed step leaves a null handle, which the other
// calls accept and skip.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <hpdf.h>

#include <optional>

namespace pdfw {

class Document;

enum class Align { Right, Center };

// A font of one document; null when the document could not provide it.
class Font {
public:
    Font() = default;
    bool isNull() const { return mHandle == nullptr; }

private:
    friend class Document;
    friend class Page;
    explicit Font(HPDF_Font h) : mHandle(h) {}
    HPDF_Font mHandle = nullptr;
};

// An image of one document; null when loading failed.
class Image {
public:
    Image() = default;
    bool isNull() const { return mHandle == nullptr; }
    // Size in pixels; 0 for a null image.
    unsigned width() const;
    unsigned height() const;

private:
    friend class Document;
    friend class Page;
    explicit Image(HPDF_Image h) : mHandle(h) {}
    HPDF_Image mHandle = nullptr;
};

// A page of a document (owned by the document). Coordinates are PDF points,
// origin at the bottom left.
class Page {
public:
    bool isNull() const { return mHandle == nullptr; }

    void SetLetterPortrait();
    float Width();
    float Height();

    void SetFillBlack();
    void SetStrokeBlack();
    void SetLineWidth(float w);
    // One straight segment, stroked on its own.
    void StrokeLine(float x1, float y1, float x2, float y2);

    void BeginText();
    void EndText();
    // Ignored for a null font.
    void SetFont(const Font& font, float size);
    void MoveTextPosition(float x, float y);
    // Sets as much of the text as fits into the rectangle, starting with the
    // top of the font's bounding box at `top`. The text is converted to the
    // font's Windows-1252 encoding first. A text that does not fit whole is
    // expected here and not a failure, whatever its length: the library takes
    // at most 65,535 bytes, so what no line of the rectangle could show is
    // left off before the library sees the text.
    void TextRect(const QString& text, float left, float top, float right, float bottom, Align align);
    // The same for a rectangle that holds one line, with nothing dropped
    // silently: a text too wide for the line keeps its beginning up to the
    // last whole word that fits and ends with an ellipsis ("…"); when not even
    // the first word fits, that word is cut to fit with the ellipsis. A text
    // that fits is set as TextRect sets it.
    void TextLine(const QString& text, float left, float top, float right, float bottom, Align align);

    // Ignored for a null image.
    void DrawImage(const Image& image, float x, float y, float width, float height);

private:
    friend class Document;
    Page(Document* doc, HPDF_Page h) : mDoc(doc), mHandle(h) {}
    void SetTextRect(const QByteArray& bytes, float left, float top, float right, float bottom, Align align);
    // The bytes, or their beginning that fits `width` followed by "…",
    // measured in the current font.
    QByteArray FitToWidth(const QByteArray& bytes, float width);
    // The beginning of `bytes` beyond which nothing could show on `lines`
    // lines of `width` in the current font (and never longer than the library
    // takes, with room for an ellipsis); `cut` tells whether anything was
    // left off.
    QByteArray ShowableStart(const QByteArray& bytes, float width, int lines, bool& cut);
    Document* mDoc = nullptr;
    HPDF_Page mHandle = nullptr;
};

class Document {
public:
    // Content streams are not compressed. Throws std::bad_alloc when the
    // library cannot create a document.
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Page AddPage();
    // A base font ("Helvetica", "Helvetica-Bold") with WinAnsi encoding.
    Font GetFont(const char* name);

    // The picture's pixels as uncompressed 8-bit RGB samples; an alpha channel
    // becomes a soft mask. A null or empty picture gives a null image.
    Image LoadImage(const QImage& picture);
    // The bytes of a JPEG file, embedded unchanged. An empty buffer or data the
    // library cannot read gives a null image.
    Image LoadJpegImage(const QByteArray& data);

    // Document information; the values are Windows-1252 text.
    void SetAuthor(const QString& v);
    void SetCreator(const QString& v);
    void SetTitle(const QString& v);
    void SetKeywords(const QString& v);
    void SetSubject(const QString& v);

    // The whole document as the bytes of a PDF file, or nothing with the
    // reason in `why`.
    std::optional<QByteArray> SaveToMemory(QString& why);

    // The number of library failures logged so far.
    int errorCount() const { return mErrorCount; }

private:
    friend class Page;
    friend class Image;
    static void HPDF_STDCALL OnError(HPDF_STATUS error, HPDF_STATUS detail, void* self) noexcept;
    // Logs and clears a failure of the operation `what`; true when it went well.
    bool Check(HPDF_STATUS status, const char* what);
    // Until the library's error is cleared, every later call of it does nothing.
    void ClearError();
    void SetInfo(HPDF_InfoType type, const QString& v, const char* what);

    HPDF_Doc mDoc = nullptr;
    HPDF_STATUS mRaised = HPDF_OK;
    HPDF_STATUS mRaisedDetail = HPDF_OK;
    int mErrorCount = 0;
};

}  // namespace pdfw

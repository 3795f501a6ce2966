#pragma once
// An ordered list of texts for the lines and time stamps of a loaded data
// file. A text read from a Mac Roman buffer is kept as a byte range of that
// buffer (which the list shares, without copying it) and decoded only when
// asked for; any other text is kept as given. A file of a million lines then
// costs 8 bytes per line instead of a string each, and reading it allocates
// nothing per line.
//
// It reads like a std::vector<QString> of the decoded texts (size, at,
// operator[], iteration, push_back), except that an element is handed out by
// value.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

namespace macroman {

class TextList {
public:
    TextList() = default;
    TextList(std::initializer_list<QString> texts);
    // Implicit, so that a list of texts can be assigned or passed as one.
    TextList(const std::vector<QString>& texts);  // NOLINT(google-explicit-constructor)

    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    // Empties the list and releases its memory and its share of any buffer.
    void clear();
    void reserve(std::size_t n) { mEntries.reserve(n); }

    void push_back(const QString& text);
    // Appends the text of `bytes`, Mac Roman bytes that lie inside `buffer`.
    // The list keeps a share of the buffer it was first given; a range of
    // another buffer is decoded and kept as text.
    void pushMacRoman(const QByteArray& buffer, std::string_view bytes);
    // Removes the elements at `sorted` (ascending indices, each below size()),
    // keeping the order of the others: one pass, whatever their number.
    void removeAt(const std::vector<std::size_t>& sorted);

    // The text at i (decoded); at() throws std::out_of_range past the end.
    QString at(std::size_t i) const;
    QString operator[](std::size_t i) const { return Text(i); }
    QString front() const { return at(0); }
    QString back() const { return at(size() - 1); }

    // Calls f with the element at i without making a string of it: with a
    // std::string_view of its Mac Roman bytes when it was read as such, else
    // with a QStringView of its text. Throws std::out_of_range past the end.
    template <class F>
    decltype(auto) visit(std::size_t i, F&& f) const {
        const Entry& e = EntryAt(i);
        if (e.offset >= 0)
            return f(std::string_view(mBytes.constData() + e.offset, static_cast<std::size_t>(e.size)));
        return f(QStringView(mTexts[static_cast<std::size_t>(-e.offset - 1)]));
    }

    // Appends the element at i encoded as Mac Roman: exactly
    // macroman::Encode(at(i)), without decoding a line that was read as bytes.
    void appendEncoded(std::size_t i, QByteArray& out) const;

    std::vector<QString> toVector() const;

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = QString;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = QString;
        const_iterator(const TextList* list, std::size_t i) : mList(list), mIndex(i) {}
        QString operator*() const { return (*mList)[mIndex]; }
        const_iterator& operator++() {
            ++mIndex;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++mIndex;
            return before;
        }
        bool operator==(const const_iterator& o) const { return mIndex == o.mIndex && mList == o.mList; }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

    private:
        const TextList* mList;
        std::size_t mIndex;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Equal texts in the same order, however they are kept.
    bool operator==(const TextList& other) const;

private:
    // offset >= 0: `size` bytes of mBytes from offset; offset < 0: the text
    // mTexts[-offset - 1]. Eight bytes an entry: a range that does not fit is
    // kept as text instead.
    struct Entry {
        std::int32_t offset;
        std::uint32_t size;
    };
    const Entry& EntryAt(std::size_t i) const;
    QString Text(std::size_t i) const;

    QByteArray mBytes;
    std::vector<QString> mTexts;
    std::vector<Entry> mEntries;
};

}  // namespace macroman

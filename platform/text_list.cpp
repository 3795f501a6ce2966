/*
 * Each entry is either a range of bytes in one shared buffer (offset zero or more) or an index
 * into mTexts (offset below zero). push_back fills mTexts, and pushMacRoman records ranges of the
 * buffer it was first given. Text, visit and appendEncoded read an entry back and decode bytes
 * only when a QString is asked for. removeAt moves entries only, so mTexts and mBytes keep the
 * removed data until clear.
 */
#include "platform/text_list.h"

#include <cstdint>
#include <stdexcept>
#include <type_traits>

#include "platform/macroman.h"

namespace macroman {

TextList::TextList(std::initializer_list<QString> texts) {
    reserve(texts.size());
    for (const QString& t : texts)
        push_back(t);
}

TextList::TextList(const std::vector<QString>& texts) {
    reserve(texts.size());
    for (const QString& t : texts)
        push_back(t);
}

void TextList::clear() {
    // Swapped out rather than cleared: a million-line file should not leave
    // its arrays behind for the next, smaller one.
    std::vector<Entry>().swap(mEntries);
    std::vector<QString>().swap(mTexts);
    mBytes = QByteArray();
}

void TextList::push_back(const QString& text) {
    // A null text goes on to mTexts, so it comes back null. An empty one becomes a zero-byte
    // range, which reads back as the decoding of no bytes.
    if (text.isEmpty() && !text.isNull()) {
        mEntries.push_back({0, 0});  // an empty range: no string to keep
        return;
    }
    if (mTexts.size() >= static_cast<std::size_t>(INT32_MAX))
        throw std::length_error("macroman::TextList: too many texts");
    mTexts.push_back(text);
    // Index k is stored as -(k+1): the first text is -1, which leaves offset 0 free for byte
    // ranges. The check above keeps the negation within int32.
    mEntries.push_back({-static_cast<std::int32_t>(mTexts.size()), 0});
}

void TextList::pushMacRoman(const QByteArray& buffer, std::string_view bytes) {
    if (mBytes.isNull() && !buffer.isNull())
        mBytes = buffer;  // shared, not copied
    // Compared as addresses: the view may come from anywhere.
    const auto begin = reinterpret_cast<std::uintptr_t>(mBytes.constData());
    const auto first = reinterpret_cast<std::uintptr_t>(bytes.data());
    const auto length = static_cast<std::uintptr_t>(mBytes.size());
    // Comparing the sizes first keeps length - bytes.size() from wrapping. Example: buffer at 1000
    // with 50 bytes and a view at 1040 of 10 bytes: 40 <= 40, so the view is inside.
    const bool inside = !mBytes.isNull() && bytes.data() != nullptr && first >= begin &&
                        bytes.size() <= length && first - begin <= length - bytes.size();
    const std::uintptr_t offset = inside ? first - begin : 0;
    if (!inside || offset > static_cast<std::uintptr_t>(INT32_MAX) ||
        bytes.size() > UINT32_MAX) {
        push_back(Decode(bytes));
        return;
    }
    mEntries.push_back({static_cast<std::int32_t>(offset), static_cast<std::uint32_t>(bytes.size())});
}

void TextList::removeAt(const std::vector<std::size_t>& sorted) {
    if (sorted.empty())
        return;
    // kept is where the next surviving entry is written and next walks sorted. For 5 entries and
    // {1,3}: entries 2 and 4 move to slots 1 and 2, and the list is resized to 3.
    std::size_t kept = sorted.front();
    std::size_t next = 0;
    for (std::size_t i = sorted.front(); i < mEntries.size(); ++i) {
        if (next < sorted.size() && sorted[next] == i) {
            ++next;
            continue;
        }
        mEntries[kept++] = mEntries[i];
    }
    mEntries.resize(kept);
}

const TextList::Entry& TextList::EntryAt(std::size_t i) const {
    if (i >= mEntries.size())
        throw std::out_of_range("macroman::TextList: index out of range");
    return mEntries[i];
}

QString TextList::Text(std::size_t i) const {
    const Entry& e = EntryAt(i);
    if (e.offset >= 0)
        return Decode(std::string_view(mBytes.constData() + e.offset, static_cast<std::size_t>(e.size)));
    // This undoes the encoding of push_back: -1 becomes mTexts[0].
    return mTexts[static_cast<std::size_t>(-e.offset - 1)];
}

QString TextList::at(std::size_t i) const { return Text(i); }

void TextList::appendEncoded(std::size_t i, QByteArray& out) const {
    // Bytes are recoded straight from the buffer; other texts are encoded from a view without
    // copying the string.
    visit(i, [&](auto text) {
        if constexpr (std::is_same_v<decltype(text), std::string_view>)
            AppendRecoded(text, out);
        else
            out += Encode(text);
    });
}

std::vector<QString> TextList::toVector() const {
    std::vector<QString> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        out.push_back(Text(i));
    return out;
}

bool TextList::operator==(const TextList& other) const {
    if (size() != other.size())
        return false;
    // Texts are compared decoded, so a byte range equals the same text kept as a string.
    for (std::size_t i = 0; i < size(); ++i) {
        if (Text(i) != other.Text(i))
            return false;
    }
    return true;
}

}  // namespace macroman

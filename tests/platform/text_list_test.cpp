// The list of texts that keeps a loaded file's lines and time stamps: whatever
// way an element is kept (a range of the file's bytes or a text of its own),
// it reads back, compares and encodes exactly as the decoded text would.
#include "platform/text_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/macroman.h"

namespace {

std::string_view Range(const QByteArray& buffer, qsizetype from, qsizetype size) {
    return std::string_view(buffer.constData() + from, static_cast<size_t>(size));
}

// A list mixing both kinds of element, and the texts it must read as.
struct Mixed {
    QByteArray file;
    QByteArray other = QByteArray("SAVE 0\x80", 7);
    macroman::TextList list;
    std::vector<QString> expected;

    Mixed() {
        std::string all;
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        file = QByteArray("Backyard Pool\t12:30\t\xA5\xCA\xD0\t") + QByteArray(all.data(), 256);
        const auto bytes = [&](qsizetype from, qsizetype size) {
            list.pushMacRoman(file, Range(file, from, size));
            expected.push_back(macroman::Decode(Range(file, from, size)));
        };
        const auto text = [&](const QString& t) {
            list.push_back(t);
            expected.push_back(t);
        };
        bytes(0, 13);                          // plain ASCII
        text(QString());                       // a null text stays null
        bytes(14, 5);                          // a time stamp inside a line
        bytes(20, 3);                          // bullet, no-break space, dash
        text(QStringLiteral("\u0141\u00F3d\u017A \U0001F600"));  // not all Mac Roman
        bytes(14, 0);                          // empty, not null
        bytes(24, 256);                        // every byte, NUL included
        text(QStringLiteral(""));
        list.pushMacRoman(file, Range(other, 0, 7));  // not inside the shared buffer
        expected.push_back(macroman::Decode(Range(other, 0, 7)));
        list.pushMacRoman(other, Range(other, 1, 6));  // a second buffer: kept as text
        expected.push_back(macroman::Decode(Range(other, 1, 6)));
        list.pushMacRoman(file, std::string_view());
        expected.push_back(macroman::Decode(std::string_view()));
        bytes(0, static_cast<qsizetype>(file.size()));  // the whole buffer
    }
};

TEST(TextList, ReadsBackEveryElementAsItsText) {
    Mixed m;
    const macroman::TextList& list = m.list;
    ASSERT_EQ(list.size(), m.expected.size());
    EXPECT_FALSE(list.empty());
    for (size_t i = 0; i < m.expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.at(i), m.expected[i]);
        EXPECT_EQ(list[i], m.expected[i]);
        EXPECT_EQ(list.at(i).isNull(), m.expected[i].isNull());
        const QString seen = list.visit(i, [](auto t) {
            if constexpr (std::is_same_v<decltype(t), std::string_view>)
                return macroman::Decode(t);
            else
                return t.toString();
        });
        EXPECT_EQ(seen, m.expected[i]);
    }
    EXPECT_EQ(list.front(), m.expected.front());
    EXPECT_EQ(list.back(), m.expected.back());
    EXPECT_EQ(list.toVector(), m.expected);
    std::vector<QString> iterated(list.begin(), list.end());
    EXPECT_EQ(iterated, m.expected);

    // Equal to the same texts kept as texts; one text changed is unequal.
    EXPECT_TRUE(list == macroman::TextList(m.expected));
    std::vector<QString> changed = m.expected;
    changed[3] += u'x';
    EXPECT_FALSE(list == macroman::TextList(changed));
    const std::vector<QString> shorter(m.expected.begin(), m.expected.end() - 1);
    EXPECT_FALSE(list == macroman::TextList(shorter));
}

TEST(TextList, EncodesEveryElementAsEncodeOfItsText) {
    Mixed m;
    for (size_t i = 0; i < m.list.size(); ++i) {
        SCOPED_TRACE(i);
        QByteArray out = "kept:";
        m.list.appendEncoded(i, out);
        EXPECT_EQ(out, QByteArray("kept:") + macroman::Encode(m.expected[i]));
    }
    // The same through the free function, on every byte at once.
    QByteArray recoded;
    macroman::AppendRecoded(Range(m.file, 0, m.file.size()), recoded);
    EXPECT_EQ(recoded, macroman::Encode(macroman::Decode(Range(m.file, 0, m.file.size()))));
}

TEST(TextList, BehavesLikeAVectorAtItsEdges) {
    macroman::TextList list{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(list.size(), 2u);
    EXPECT_THROW(list.at(2), std::out_of_range);
    EXPECT_THROW(list[2], std::out_of_range);
    EXPECT_THROW(list.visit(5, [](auto) { return 0; }), std::out_of_range);

    list = std::vector<QString>{QStringLiteral("x")};
    EXPECT_EQ(list.toVector(), std::vector<QString>{QStringLiteral("x")});

    // Emptied, it takes a new file's bytes as its own.
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_THROW(list.at(0), std::out_of_range);
    const QByteArray next("7\t0:30\t812\t1");
    list.pushMacRoman(next, Range(next, 2, 4));
    EXPECT_EQ(list.at(0), QStringLiteral("0:30"));
}

}  // namespace

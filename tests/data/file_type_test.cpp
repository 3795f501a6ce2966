#include "data/file_type.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTypeGroup1, StartUpBuildsTheOneDescriptorVerbatim) {
    EXPECT_EQ(FileTypeGroup1::TextXml(), nullptr);
    EXPECT_TRUE(FileTypeGroup1::AllFileTypes().empty());

    FileTypeGroup1::_Initialize();

    const auto type = FileTypeGroup1::TextXml();
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(FileTypeGroup1::AllFileTypes().size(), 1u);
    EXPECT_EQ(FileTypeGroup1::AllFileTypes().front(), type);  // the same object
    EXPECT_EQ(type->DisplayName, "text/xml");
    EXPECT_EQ(type->Extensions, ".brf");
    EXPECT_EQ(type->MacType, "TEXT");
    EXPECT_TRUE(type->MacCreator.isEmpty());
    EXPECT_TRUE(type->MimeType.isEmpty());
    EXPECT_FALSE(type->Imported);
    EXPECT_EQ(type->ConformsTo, ", public.data");
    EXPECT_EQ(type->UTI, "com.basinscope.xml");
}

}  // namespace

/*
 * Runs the one-time set-up of FileTypeGroup1 and checks that it appends exactly one descriptor to
 * the shared list of all types. It also checks that TextXml then returns that same object, with
 * every field exactly as built.
 */
#include "data/file_type.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTypeGroup1, StartUpBuildsTheOneDescriptorVerbatim) {
    // Null exactly while the set is empty (a repeated run finds earlier ones).
    EXPECT_EQ(FileTypeGroup1::TextXml() == nullptr, FileTypeGroup1::AllFileTypes().empty());
    const size_t before = FileTypeGroup1::AllFileTypes().size();

    FileTypeGroup1::_Initialize();

    const auto type = FileTypeGroup1::TextXml();
    ASSERT_NE(type, nullptr);
    // The count is measured against the size taken before the call, so descriptors left by an
    // earlier set-up in the same process do not fail the check.
    ASSERT_EQ(FileTypeGroup1::AllFileTypes().size(), before + 1);
    EXPECT_EQ(FileTypeGroup1::AllFileTypes().back(), type);  // the same object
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

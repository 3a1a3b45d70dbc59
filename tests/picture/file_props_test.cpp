/*
 * Reads a PNG made by ImageMagick into the properties object created from its stream, then checks
 * the derived values and the rules for setting properties by hand.
 */
#include "picture/properties/file_object_props.h"
#include "support/files.h"
#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"

#include <gtest/gtest.h>

TEST(FileProps, DescribeAPictureWithAThumbnailForEachBox)
{
    const std::string png = RunTool("convert -size 64x32 xc:red png:-");
    cBufWrapperIO stream(BytesOf(png));
    const auto props = CreateFileObjectProps(&stream);
    ASSERT_TRUE(props);
    EXPECT_STREQ(props->MimeType(), "image/png");
    EXPECT_EQ(props->Category(), kFileCategoryPicture);

    // A box of 16 or 48 bounds the thumbnail's width, -1 keeps all 64 pixels and 0 gives no
    // thumbnail; the picture's own height stays 32 throughout.
    for (const auto& [box, width] : {std::pair(16, 16), {48, 48}, {-1, 64}, {0, 0}}) {
        props->Clear();
        props->SetThumbnailBox(box, box);
        ASSERT_TRUE(stream.Seek(0) && props->Read(&stream, true));
        EXPECT_EQ(*props->IntProp(kFilePropHeight), 32);
        const cPictDummy* thumbnail = props->PictureProp(kFilePropThumbnail);
        EXPECT_EQ(thumbnail ? thumbnail->Width() : 0, width);
    }

    EXPECT_FALSE(props->SetIntProp(kFilePropProductName, 1) || props->SetStringProp(kFilePropCount, "x"));
    // A null string still counts as a property that is present.
    EXPECT_TRUE(props->SetStringProp(kFilePropCompany, nullptr) && props->HasProp(kFilePropCompany));
    EXPECT_EQ(props->StringProp(kFilePropCompany), nullptr);
    EXPECT_TRUE(props->SetStringPropN(kFilePropCompany, "abcdef", 3));
    EXPECT_STREQ(props->StringProp(kFilePropCompany), "abc");
}

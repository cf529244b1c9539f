/*
 * Checks that a picture is recognised by its content and that unusable bytes are refused with an
 * error text. The good picture goes through a real file and loadImageFile, while the bad bytes go
 * straight to decodeImage.
 */
#include "media_fixture.h"

namespace mediatest {
namespace {

using eng::test::testPng;

std::optional<Image> decode(const std::string& bytes, std::string* error = nullptr) {
    return decodeImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, error);
}

TEST(ImageFile, DecodesByContentWhateverTheName) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("quorrel_image_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "1234.api").string();
    std::ofstream(path, std::ios::binary) << testPng(6, 4, {10, 120, 250});
    const std::optional<Image> image = loadImageFile(path);
    // Removed before the first ASSERT, which would return early and leave the folder behind; the
    // image is already in memory.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 6);
    EXPECT_EQ(image->height, 4);
    EXPECT_EQ(centre(*image), (Rgb{10, 120, 250}));
    EXPECT_EQ(image->pixel(0, 0)[3], 255);
}

TEST(ImageFile, RefusesWhatIsNotAPictureOrTooLarge) {
    std::string huge = testPng(1, 1, {0, 0, 0});
    // The PNG header's width (bytes 16..19, big endian) forged to 100000 pixels.
    huge[16] = 0, huge[17] = 0x01, huge[18] = static_cast<char>(0x86), huge[19] = static_cast<char>(0xa0);
    // Cut at 30 bytes, the PNG still has its signature, width and height, but no picture data
    // follows.
    const std::string cases[] = {"", "not a picture at all", testPng(8, 8, {1, 2, 3}).substr(0, 30), huge};
    for (const std::string& bytes : cases) {
        std::string error;
        EXPECT_FALSE(decode(bytes, &error)) << bytes.size() << " bytes";
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(loadImageFile("/nonexistent/picture.png"));
}

} // namespace
} // namespace mediatest

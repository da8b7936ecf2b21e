/*
 * Checks the picture catalogue against the list kept in the source tree. The counts must match,
 * each listed entry must hold PNG data, and each must decode to its listed size. It then
 * spot-checks one picture of each family by name, and confirms that each bitmap request gives
 * separate pixels and that an unknown name throws.
 */
#include "view/image/image.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace zozere {
namespace {

// The catalogue's names and sizes, as the source list gives them.
std::map<std::string, wxSize> listedPictures()
{
    std::map<std::string, wxSize> result;
    // If the list file cannot be opened, nothing is read, the map stays empty, and the size
    // assertion below fails.
    std::ifstream in(std::filesystem::path(ZOZERE_SOURCE_DIR) / "view/image/pictures.txt");
    std::string name;
    int w = 0, h = 0;
    // Each record is a name followed by a width and height, separated by whitespace. Reading stops
    // at the first record that does not parse, and a repeated name keeps its last size.
    while (in >> name >> w >> h)
        result[name] = wxSize(w, h);
    return result;
}

TEST(Catalogue, AllPicturesDecodeToTheirSizes)
{
    const auto listed = listedPictures();
    // Equal counts, together with every listed name being found, mean the catalogue holds exactly
    // the listed names.
    ASSERT_EQ(listed.size(), 149u);
    ASSERT_EQ(image::catalog().size(), 149u);
    ASSERT_EQ(image::index().size(), 149u);
    for (const auto& [name, size] : listed) {
        auto it = image::catalog().find(name);
        ASSERT_NE(it, image::catalog().end()) << name;
        // Bytes 1 to 3 of a PNG signature are the letters "PNG".
        EXPECT_EQ(it->second.getData().substr(1, 3), "PNG") << name;
        const wxImage img = it->second.getImage();
        ASSERT_TRUE(img.IsOk()) << name;
        EXPECT_EQ(img.GetSize(), size) << name;
    }
}

TEST(Catalogue, SizesOfEachFamily)
{
    struct Case {
        const char* name;
        wxSize size;
    };
    for (const Case& c : {Case{"segment_0_y", {60, 70}}, Case{"segment_9_k_n", {60, 70}}, Case{"segment_bos", {60, 70}},
                          Case{"printing_8", {48, 48}}, Case{"buyutec_1", {48, 48}}, Case{"uzmanRapor_t", {24, 24}},
                          Case{"dara_sil", {24, 24}}, Case{"error", {48, 48}}, Case{"net", {40, 15}},
                          Case{"testModu", {10, 20}}, Case{"asagi_ok", {20, 20}}, Case{"logo_kucuk", {46, 20}},
                          Case{"logo_buyuk", {150, 64}}, Case{"sihirbaz", {120, 201}},
                          Case{"sihirbaz_standart", {120, 200}}, Case{"zozereicon_16", {16, 16}}})
        EXPECT_EQ(image::bitmap(c.name).GetSize(), c.size) << c.name;
}

TEST(Catalogue, EveryCallGivesAnIndependentBitmap)
{
    const image::ImageClass& entry = image::catalog().at("error");
    wxBitmap a = entry.getBitmap();
    wxBitmap b = entry.getBitmap();
    // Two calls must not share bitmap data.
    EXPECT_FALSE(a.IsSameAs(b));
    {
        // The memory DC is scoped so it releases bitmap a before a's pixels are read below.
        wxMemoryDC dc(a);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
    }
    // Painting a black must leave b untouched, so the pixels compared differ.
    EXPECT_NE(a.ConvertToImage().GetRed(24, 24), b.ConvertToImage().GetRed(24, 24));
    const wxIcon icon = image::catalog().at("zozereicon_16").getIcon();
    EXPECT_EQ(icon.GetWidth(), 16);
    // An unknown name throws std::out_of_range.
    EXPECT_THROW(image::bitmap("no_such_picture"), std::out_of_range);
}

}  // namespace
}  // namespace zozere

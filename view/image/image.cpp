/*
 * Looks up pictures by name in a table of PNG data built into the program, and decodes them again
 * on each request. The catalogue is built once, on first use, as a name map plus the table's
 * order. bitmap throws std::out_of_range for an unknown name.
 */
#include "view/image/image.h"

#include <stdexcept>

#include <wx/mstream.h>

#include "view/image/picture_table.h"

namespace zozere::image {

namespace {

void ensurePngHandler()
{
    // Decoding a PNG from memory needs the PNG handler to be registered; it is added only if it is
    // absent.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

struct Catalogue {
    std::map<std::string, ImageClass, std::less<>> byName;
    std::vector<std::string> order;

    Catalogue()
    {
        for (std::size_t i = 0; i < detail::pictureCount; ++i) {
            const detail::Picture& p = detail::pictures[i];
            // For a repeated name, emplace keeps the first entry in the map, while order lists the
            // name twice.
            byName.emplace(p.name, ImageClass(p.data, p.size));
            order.emplace_back(p.name);
        }
    }
};

const Catalogue& catalogue()
{
    // A function-local static is built on the first call, and C++11 makes that initialization
    // thread-safe.
    static const Catalogue c;
    return c;
}

}  // namespace

wxImage ImageClass::getImage() const
{
    ensurePngHandler();
    wxMemoryInputStream in(data_, size_);
    return wxImage(in, wxBITMAP_TYPE_PNG);
}

wxBitmap ImageClass::getBitmap() const { return wxBitmap(getImage()); }

wxIcon ImageClass::getIcon() const
{
    wxIcon icon;
    icon.CopyFromBitmap(getBitmap());
    return icon;
}

const std::map<std::string, ImageClass, std::less<>>& catalog() { return catalogue().byName; }

const std::vector<std::string>& index() { return catalogue().order; }

wxBitmap bitmap(std::string_view name)
{
    auto it = catalog().find(name);
    if (it == catalog().end())
        throw std::out_of_range("no picture " + std::string(name));
    return it->second.getBitmap();
}

std::vector<wxBitmap> frames(std::string_view name, int count)
{
    std::vector<wxBitmap> result;
    // Example: frames("x", 3) loads x_1, x_2 and x_3. A count of 0 or less gives an empty vector,
    // and any missing frame throws.
    for (int i = 1; i <= count; ++i)
        result.push_back(bitmap(std::string(name) + "_" + std::to_string(i)));
    return result;
}

}  // namespace zozere::image

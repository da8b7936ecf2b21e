// The icon catalogue: every picture of the programs by name, embedded as PNG.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "view/wxcompat.h"

namespace zozere::image {

// One picture. Nothing is cached: every call decodes anew.
class ImageClass {
public:
    ImageClass(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    std::string_view getData() const { return {reinterpret_cast<const char*>(data_), size_}; }
    wxImage getImage() const;
    wxBitmap getBitmap() const;
    wxIcon getIcon() const;

private:
    const unsigned char* data_;
    std::size_t size_;
};

const std::map<std::string, ImageClass, std::less<>>& catalog();
// Picture names in the order they were added.
const std::vector<std::string>& index();

// getBitmap of the named picture; std::out_of_range for an unknown name.
wxBitmap bitmap(std::string_view name);
// getBitmap of name_1 .. name_count, in this order.
std::vector<wxBitmap> frames(std::string_view name, int count);

}  // namespace zozere::image

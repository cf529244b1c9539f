/*
 * Stores images as flat records in one pack, so a picture is made only when no whole record is
 * found for its key. readImage() must take the fields in the order writeImage() puts them.
 */
#include "engine/core/baked_image.h"

#include "engine/core/bake_pack.h"

namespace eng {

void writeImage(ByteWriter& w, const Image& image) {
    w.put(int32_t(image.width));
    w.put(int32_t(image.height));
    w.put(uint8_t(image.linearFilter));
    w.putArray(std::span<const uint8_t>(image.rgba));
}

std::shared_ptr<Image> readImage(ByteReader& r) {
    auto img = std::make_shared<Image>();
    img->width = r.get<int32_t>();
    img->height = r.get<int32_t>();
    img->linearFilter = r.get<uint8_t>() != 0;
    img->rgba = r.array<uint8_t>();
    // Four bytes per pixel: 2 by 3 needs 24. The sizes are tested first, because a negative one
    // would turn huge as size_t.
    const bool whole =
        img->width > 0 && img->height > 0 && img->rgba.size() == size_t(img->width) * size_t(img->height) * 4;
    return r.ok() && whole ? img : nullptr;
}

std::shared_ptr<Image> bakedImage(const std::string& key,
                                  const std::function<std::shared_ptr<Image>()>& make) {
    static BakePack pack("images", 1);
    if (const auto stored = pack.find(key)) {
        ByteReader r(*stored);
        if (std::shared_ptr<Image> img = readImage(r); img && r.atEnd()) return img;
    }
    std::shared_ptr<Image> img = make();
    // A null result is not stored, so the next call runs make() again.
    if (img) {
        ByteWriter w;
        writeImage(w, *img);
        pack.add(key, std::move(w.bytes()));
    }
    return img;
}

} // namespace eng

#pragma once
// Pictures painted in code, kept in the bake cache (bake_cache.h) by a key that names
// everything the painting depends on besides the code: later runs of the build read
// them back instead of painting them again.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/image.h"

namespace eng {

// The picture kept under key, else make()'s, which is then kept. Any thread.
std::shared_ptr<Image> bakedImage(const std::string& key,
                                  const std::function<std::shared_ptr<Image>()>& make);

// An image into or out of a baked record (size, filtering and pixels); reading gives
// nothing for a record that does not hold a whole image.
void writeImage(ByteWriter& w, const Image& image);
std::shared_ptr<Image> readImage(ByteReader& r);

} // namespace eng

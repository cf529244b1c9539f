/*
 * Keeps object templates that factories build on first load, and turns asset names into file paths
 * and text. A built template stays owned here and loadTemplate lends out a bare pointer to it. The
 * asset root is worked out on first need and then remembered, and every path and text read goes
 * through it.
 */
#include "engine/core/resources.h"

#include <filesystem>

#include <unistd.h>

#include "engine/core/json.h"
#include "engine/core/log.h"

namespace eng {

Resources& Resources::global() {
    static Resources r;
    return r;
}

void Resources::addTemplate(const std::string& path, TemplateFactory factory) {
    // Replacing an entry destroys the object already built from it, so pointers from an earlier
    // loadTemplate end here.
    templates_[path] = Entry{std::move(factory), nullptr};
}

bool Resources::hasTemplate(const std::string& path) const {
    return templates_.count(path) != 0;
}

const SceneObject* Resources::loadTemplate(const std::string& path) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        log::error("No template registered at '{}'", path);
        return nullptr;
    }
    // A factory that returns null leaves built empty, so the next load calls it again.
    if (!it->second.built) it->second.built = it->second.factory();
    return it->second.built.get();
}

void Resources::clearTemplates() {
    for (auto& [path, e] : templates_)
        e.built.reset();
}

const std::string& Resources::assetRoot() {
    if (assetRoot_.empty()) {
        // The build copies assets/ to the build folder's top; binaries sit one or two
        // folders below it.
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        // For /p/build/bin/game this tries /p/build/bin/assets, then /p/build/assets. An
        // unreadable link gives an empty path and skips the loop.
        for (std::filesystem::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
             dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "assets", ec)) {
                assetRoot_ = (dir / "assets").string();
                break;
            }
        }
        if (assetRoot_.empty()) assetRoot_ = "assets";
    }
    return assetRoot_;
}

std::string Resources::assetPath(const std::string& path, const std::string& extension) {
    return assetRoot() + "/" + path + extension;
}

std::optional<std::string> Resources::readText(const std::string& path, const std::string& extension) {
    const std::string file = assetPath(path, extension);
    auto text = readFile(file);
    if (!text) log::error("Cannot read asset '{}' ({})", path, file);
    return text;
}

} // namespace eng

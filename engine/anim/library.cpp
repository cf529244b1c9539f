/*
 * Stores clips and controller definitions by name and fills both stores from folders of JSON
 * files. A shared folder reader passes each parsed file to a callback that converts it, logs
 * problems and adds the result. Controllers are built on first request and look their clip names
 * up in this library at that moment, so the clips must be present by then. The built controller is
 * cached until its definition is replaced or the store is cleared.
 */
#include "engine/anim/library.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace eng {

AnimLibrary& AnimLibrary::global() {
    // Runs once, on the first call, and the object is never deleted, so it outlasts the
    // destruction of other statics. Nothing called from this initialiser may call global(), as
    // re-entering it is undefined behaviour.
    static AnimLibrary* lib = [] {
        auto* l = new AnimLibrary();
        l->loadFolder(Resources::global().assetPath("Anim"));
        return l;
    }();
    return *lib;
}

// A controller that is already built keeps the old clip and is still the one returned; adding its
// definition again makes it pick up the new clip.
void AnimLibrary::addClip(Clip clip) {
    std::string name = clip.name;
    clips_[name] = std::make_shared<const Clip>(std::move(clip));
}

std::shared_ptr<const Clip> AnimLibrary::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AnimLibrary::clipNames() const {
    std::vector<std::string> out;
    for (const auto& [name, c] : clips_)
        out.push_back(name);
    return out;
}

void AnimLibrary::addController(ControllerDef def) {
    std::string name = def.name;
    controllers_[name] = {std::move(def), nullptr};
}

bool AnimLibrary::hasController(std::string_view name) const {
    return controllers_.find(name) != controllers_.end();
}

// The pointer aims into the map: replacing the definition changes what it shows, and clear()
// leaves it dangling.
const ControllerDef* AnimLibrary::controllerDef(std::string_view name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : &it->second.def;
}

std::shared_ptr<const Controller> AnimLibrary::controller(std::string_view name) {
    auto it = controllers_.find(name);
    if (it == controllers_.end()) {
        log::warn("animation controller '{}' does not exist; using an empty one", name);
        ControllerDef empty{.name = std::string(name),
                            .layers = {{.name = "Base", .states = {{.name = "Empty"}}}}};
        return Controller::build(empty, *this);
    }
    if (!it->second.built) it->second.built = Controller::build(it->second.def, *this);
    return it->second.built;
}

namespace {

template <typename F> int loadJsonFolder(const std::string& dir, const char* what, F&& take) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        log::warn("animation {} folder '{}' not found", what, dir);
        return 0;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end()); // a stable order whatever the file system gives
    int loaded = 0;
    for (const auto& path : files) {
        const auto text = readFile(path.string());
        std::string err;
        const auto json = text ? parseJson(*text, &err) : std::nullopt;
        if (!json) {
            log::warn("animation {} '{}' unreadable: {}", what, path.string(), text ? err : "cannot open");
            continue;
        }
        // When two files define the same name, the later path replaces the earlier one, yet both
        // are counted.
        if (take(*json, path.string())) ++loaded;
    }
    return loaded;
}

} // namespace

int AnimLibrary::loadClipFolder(const std::string& dir) {
    return loadJsonFolder(dir, "clip", [this](const Json& json, const std::string& path) {
        std::string err;
        std::vector<std::string> warnings;
        auto clip = parseClip(json, &err, &warnings);
        for (const std::string& w : warnings)
            log::warn("clip '{}': {}", path, w);
        if (!clip) {
            log::warn("clip '{}' skipped: {}", path, err);
            return false;
        }
        addClip(std::move(*clip));
        return true;
    });
}

int AnimLibrary::loadControllerFolder(const std::string& dir) {
    return loadJsonFolder(dir, "controller", [this](const Json& json, const std::string& path) {
        std::string err;
        std::vector<std::string> warnings;
        auto def = parseController(json, &err, &warnings);
        // Logged before the result is checked, so a rejected file also shows which entries were
        // skipped.
        for (const std::string& w : warnings)
            log::warn("controller '{}': {}", path, w);
        if (!def) {
            log::warn("controller '{}' skipped: {}", path, err);
            return false;
        }
        // Stored under the name in the table, not the file name; a table without one goes under
        // "Controller".
        addController(std::move(*def));
        return true;
    });
}

int AnimLibrary::loadFolder(const std::string& root) {
    const int clips = loadClipFolder(root + "/Clips");
    return clips + loadControllerFolder(root + "/Controllers");
}

// Clips and controllers already handed out live on through their shared pointers.
void AnimLibrary::clear() {
    clips_.clear();
    controllers_.clear();
}

} // namespace eng

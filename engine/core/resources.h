#pragma once
// Resources by path ("UI/CompletePopup", "Data/GamePlayConfigs"): object templates built
// on first use by registered factories, and asset files under the assets folder.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/object.h"

namespace eng {

class Resources {
  public:
    static Resources& global();

    using TemplateFactory = std::function<std::unique_ptr<SceneObject>()>;
    // Registers (or replaces) a template factory; the template is built once, on first load.
    void addTemplate(const std::string& path, TemplateFactory factory);
    bool hasTemplate(const std::string& path) const;
    // The template, or null (with a log line) when nothing is registered under path.
    const SceneObject* loadTemplate(const std::string& path);

    // The assets folder: the build's assets/ beside the binaries unless set.
    void setAssetRoot(std::string dir) { assetRoot_ = std::move(dir); }
    const std::string& assetRoot();
    // File path of an asset: "Data/GamePlayConfigs" + ".json" under the asset root.
    std::string assetPath(const std::string& path, const std::string& extension = "");
    // Contents of an asset file, or nullopt (with a log line) when it cannot be read.
    std::optional<std::string> readText(const std::string& path, const std::string& extension = "");

    void clearTemplates();

  private:
    struct Entry {
        TemplateFactory factory;
        std::unique_ptr<SceneObject> built;
    };
    std::unordered_map<std::string, Entry> templates_;
    std::string assetRoot_;
};

} // namespace eng

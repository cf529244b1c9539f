#pragma once
// The store of clips and controllers by name. The global library reads
// assets/Anim/Clips/*.json and assets/Anim/Controllers/*.json on first use; code may add
// its own clips and controller definitions (a mode's own controller) at any time.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"

namespace eng {

class AnimLibrary {
  public:
    static AnimLibrary& global();

    // Adds or replaces; a replaced clip stays alive for controllers built on it.
    void addClip(Clip clip);
    std::shared_ptr<const Clip> clip(std::string_view name) const;
    std::vector<std::string> clipNames() const;

    void addController(ControllerDef def);
    bool hasController(std::string_view name) const;
    const ControllerDef* controllerDef(std::string_view name) const;
    // The built controller (built once per definition); a stand-in with one empty state,
    // logged, when no such definition exists.
    std::shared_ptr<const Controller> controller(std::string_view name);

    // Loads every *.json clip / controller in a folder; returns how many were loaded.
    // Broken files are logged and skipped.
    int loadClipFolder(const std::string& dir);
    int loadControllerFolder(const std::string& dir);
    // Both folders under root ("<root>/Clips", "<root>/Controllers").
    int loadFolder(const std::string& root);

    void clear();

  private:
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
    struct ControllerEntry {
        ControllerDef def;
        std::shared_ptr<const Controller> built;
    };
    std::map<std::string, ControllerEntry, std::less<>> controllers_;
};

} // namespace eng

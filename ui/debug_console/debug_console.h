#pragma once
// The in-game debug console: a Dear ImGui window over the game listing the log, with a
// text filter (case-insensitive, typed on the keyboard while the field has focus) and a
// lowest level to show. ImGui's triangles go into the UI's draw list, so the console
// draws wherever the UI draws (window and offscreen) and costs nothing headless beyond
// building its frame. Developers open it from the cheat menu.
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/draw2d.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"

struct ImGuiContext;

namespace Quorrel {

class DebugConsole : public eng::GraphicOf<DebugConsole> {
  public:
    static constexpr const char* kObjectName = "DebugConsole";
    static constexpr size_t kKeepLines = 2000;
    static constexpr int kSortOrder = 31000; // over every screen and the test ad

    // A root object in scene with its own canvas and the console; made inactive.
    static eng::SceneObject* Create(eng::Scene& scene);
    // Whether a log line passes the filter text and the lowest level.
    static bool Matches(const eng::log::Line& line, std::string_view filter, eng::log::Level minLevel);

    std::string filter;
    eng::log::Level minLevel = eng::log::Level::Debug;

    DebugConsole();
    DebugConsole(const DebugConsole& o);
    ~DebugConsole() override;

    // Lines kept and shown now (after the filter), newest last.
    size_t keptCount() const { return lines_.size(); }
    size_t shownCount() const { return shown_; }

    void populate(const eng::DrawContext& ctx) override;
    bool hitTest(eng::Vec2 local, const eng::Rect& rect) const override;

  protected:
    void onEnable() override;
    void onUpdate(float dt) override;

  private:
    void ensureContext();
    void pullLog();
    void feedInput();
    void buildWindow();
    void convert();

    ImGuiContext* context_ = nullptr;
    std::shared_ptr<eng::Image> font_;
    std::deque<eng::log::Line> lines_;
    uint64_t nextSeq_ = 0;
    size_t shown_ = 0;
    eng::DrawList2D frame_;            // ImGui's last frame, in pixels
    eng::Vec4 windowRect_{0, 0, 0, 0}; // x, y, w, h in pixels of the console window
    bool textFocus_ = false;
};

} // namespace Quorrel

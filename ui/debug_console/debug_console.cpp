/*
 * Runs a private ImGui context on each update and turns its output into the engine's own 2D draw
 * list. onUpdate creates the context on first use, pulls new log lines, feeds input, builds the
 * window and converts the triangles into frame_; populate appends that stored frame to the UI's
 * list without touching ImGui. buildWindow also leaves windowRect_ for hitTest and textFocus_ for
 * the next feedInput. The steps that call ImGui need context_ to be current, which onUpdate
 * arranges for them.
 */
#include "ui/debug_console/debug_console.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Quorrel {

namespace {

constexpr float kFontPixels = 26;
constexpr int kBackspace = 8; // our index for ImGui's backspace key

// ImGui works on one current context; ours is current only while we use it.
struct ContextScope {
    ImGuiContext* previous;
    explicit ContextScope(ImGuiContext* c) : previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(c);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
};

// std::tolower is undefined for negative values, which UTF-8 bytes can be where char is signed,
// hence the step through unsigned char.
char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

ImVec4 levelColor(eng::log::Level l) {
    switch (l) {
    case eng::log::Level::Debug:
        return {0.62f, 0.66f, 0.75f, 1};
    case eng::log::Level::Info:
        return {0.92f, 0.94f, 0.98f, 1};
    case eng::log::Level::Warn:
        return {1.0f, 0.78f, 0.2f, 1};
    case eng::log::Level::Error:
        return {1.0f, 0.38f, 0.4f, 1};
    }
    return {1, 1, 1, 1};
}

} // namespace

eng::SceneObject* DebugConsole::Create(eng::Scene& scene) {
    eng::SceneObject* root = scene.create(kObjectName);
    root->setActive(false);
    root->add<eng::RectTransform>()->stretch();
    root->add<eng::Canvas>()->sortOrder = kSortOrder;
    root->add<DebugConsole>();
    return root;
}

bool DebugConsole::Matches(const eng::log::Line& line, std::string_view filter, eng::log::Level minLevel) {
    // Levels are compared as numbers, so the enum has to run from least to most severe.
    if (static_cast<int>(line.level) < static_cast<int>(minLevel)) return false;
    if (filter.empty()) return true;
    // Finds the filter anywhere in the text, ignoring case: "err" matches "Network ERROR".
    const auto it = std::search(line.text.begin(), line.text.end(), filter.begin(), filter.end(),
                                [](char a, char b) { return lower(a) == lower(b); });
    return it != line.text.end();
}

DebugConsole::DebugConsole() {
    raycastTarget = true;
}

// A copy (a template's clone) makes its own ImGui context when it first runs.
DebugConsole::DebugConsole(const DebugConsole& o) : DebugConsole() {
    // Only the settings are taken over. context_ stays null, so two consoles never destroy the
    // same context, and the log lines are read afresh.
    filter = o.filter;
    minLevel = o.minLevel;
}

DebugConsole::~DebugConsole() {
    // DestroyContext takes null to mean the current context, which could belong to someone else.
    if (context_) ImGui::DestroyContext(context_);
}

void DebugConsole::ensureContext() {
    if (context_) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    // CreateContext makes the new context current only when there was none, so it is set
    // explicitly; the last line of this method puts the previous one back.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // With null names ImGui writes no settings or log file to disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.KeyMap[ImGuiKey_Backspace] = kBackspace;
    const std::string fontPath = eng::Resources::global().assetRoot() + "/Fonts/DejaVuSans-Bold.ttf";
    std::error_code ec;
    // Checked first because ImGui asserts on a font file it cannot open. A missing or unreadable
    // font falls back to ImGui's built-in one at the same size.
    if (!std::filesystem::exists(fontPath, ec) ||
        !io.Fonts->AddFontFromFileTTF(fontPath.c_str(), kFontPixels)) {
        ImFontConfig config;
        config.SizePixels = kFontPixels;
        io.Fonts->AddFontDefault(&config);
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // This call builds the font atlas, so fonts have to be added before it, and it has to happen
    // before the first NewFrame.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    font_ = std::make_shared<eng::Image>(w, h);
    std::copy(pixels, pixels + static_cast<size_t>(w) * h * 4, font_->rgba.begin());
    // ImGui keeps only this raw pointer and hands it back in its draw commands, where convert
    // reads it as an image. font_ has to stay alive as long as they are used.
    io.Fonts->SetTexID(static_cast<ImTextureID>(font_.get()));
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 12;
    style.FrameRounding = 8;
    // Scales the roundings set just above as well, rounding down: 12 becomes 19 and 8 becomes 12.
    style.ScaleAllSizes(1.6f);
    style.Colors[ImGuiCol_WindowBg] = {0.06f, 0.08f, 0.16f, 0.92f};
    style.Colors[ImGuiCol_TitleBgActive] = {0.17f, 0.23f, 0.40f, 1};
    ImGui::SetCurrentContext(previous);
}

void DebugConsole::onEnable() {
    // Start from the recent past, so opening the console shows what just happened.
    const uint64_t next = eng::log::nextSeq();
    // Only a console that has read nothing yet picks a start; reopening goes on where it stopped.
    // If the next number is 5000 it starts at 3000; if it is 150 it starts at 0, where the
    // unsigned subtraction would wrap round.
    if (nextSeq_ == 0) nextSeq_ = next > kKeepLines ? next - kKeepLines : 0;
}

void DebugConsole::pullLog() {
    for (eng::log::Line& l : eng::log::since(nextSeq_)) {
        nextSeq_ = l.seq + 1;
        lines_.push_back(std::move(l));
    }
    // Drops the oldest lines first, so the deque never stays above kKeepLines.
    while (lines_.size() > kKeepLines)
        lines_.pop_front();
}

void DebugConsole::feedInput() {
    ImGuiIO& io = ImGui::GetIO();
    const eng::Input& in = engine().input();
    io.DisplaySize = {static_cast<float>(std::max(1, in.screenWidth())),
                      static_cast<float>(std::max(1, in.screenHeight()))};
    // ImGui asserts on a time step of zero, hence the lower bound. Unscaled time keeps the console
    // running when game time is slowed or stopped.
    io.DeltaTime = std::max(1e-4f, static_cast<float>(engine().time().unscaledDeltaTime));
    io.MousePos = {in.pointerPosition().x, in.pointerPosition().y};
    io.MouseDown[0] = in.pointerHeld();
    io.KeysDown[kBackspace] = in.key("backspace");
    // The focus comes from the previous buildWindow, so typing reaches the filter one frame after
    // the field is activated.
    if (!textFocus_) return;
    for (char c = 'a'; c <= 'z'; ++c)
        if (in.keyDown(std::string(1, c))) io.AddInputCharacter(static_cast<unsigned>(c));
    for (char c = '0'; c <= '9'; ++c)
        if (in.keyDown(std::string(1, c))) io.AddInputCharacter(static_cast<unsigned>(c));
    for (const char* p : {".", "-", "_", ":", "/", "\"", "'"})
        if (in.keyDown(p)) io.AddInputCharacter(static_cast<unsigned>(p[0]));
    if (in.keyDown("space")) io.AddInputCharacter(' ');
}

void DebugConsole::buildWindow() {
    const ImGuiIO& io = ImGui::GetIO();
    const float w = io.DisplaySize.x, h = io.DisplaySize.y;
    // Position and size apply only the first time, so a window the player has moved stays put. On
    // a 1000 by 2000 screen it starts at 30, 160 and measures 940 by 1000.
    ImGui::SetNextWindowPos({w * 0.03f, h * 0.08f}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({w * 0.94f, h * 0.5f}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Console", nullptr, ImGuiWindowFlags_NoCollapse);
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    windowRect_ = {pos.x, pos.y, size.x, size.y};

    char buffer[128] = {};
    // Copies at most 127 characters, so the zeroed buffer always ends in a terminator. A longer
    // filter set from code is shown cut, and is replaced only once the field is edited.
    filter.copy(buffer, sizeof buffer - 1);
    ImGui::SetNextItemWidth(size.x * 0.45f);
    if (ImGui::InputTextWithHint("##filter", "filter", buffer, sizeof buffer)) filter = buffer;
    textFocus_ = ImGui::IsItemActive();
    static const char* levels[] = {"debug", "info", "warn", "error"};
    int level = static_cast<int>(minLevel);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(size.x * 0.22f);
    // The index is cast straight to the level, so the names above must keep the enum's order.
    if (ImGui::Combo("##level", &level, levels, 4)) minLevel = static_cast<eng::log::Level>(level);
    ImGui::SameLine();
    // nextSeq_ is left alone, so cleared lines do not come back with the next pull.
    if (ImGui::Button("Clear")) lines_.clear();
    ImGui::Separator();
    ImGui::BeginChild("lines", {0, 0}, false, ImGuiWindowFlags_HorizontalScrollbar);
    shown_ = 0;
    // Read before the lines are added: the view follows new lines only if it was already within 4
    // pixels of the end, and stays where the reader scrolled otherwise.
    const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4;
    for (const eng::log::Line& l : lines_) {
        if (!Matches(l, filter, minLevel)) continue;
        ++shown_;
        ImGui::PushStyleColor(ImGuiCol_Text, levelColor(l.level));
        ImGui::TextUnformatted(l.text.c_str(), l.text.c_str() + l.text.size());
        ImGui::PopStyleColor();
    }
    if (atBottom) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::End();
}

void DebugConsole::convert() {
    frame_.clear();
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data) return;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // Each ImGui list numbers its vertices from 0, while frame_ holds them all in one array.
        // If the first list has 100 vertices, index 5 of the second becomes 105.
        const uint32_t base = static_cast<uint32_t>(frame_.vertices.size());
        for (const ImDrawVert& v : list->VtxBuffer)
            frame_.vertices.push_back({{v.pos.x, v.pos.y}, {v.uv.x, v.uv.y}, v.col});
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            eng::DrawCmd2D out;
            out.image = static_cast<const eng::Image*>(cmd.TextureId);
            out.firstIndex = static_cast<uint32_t>(frame_.indices.size());
            out.indexCount = cmd.ElemCount;
            // ImGui clips by two corners, the engine by corner and size.
            out.clip = {cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z - cmd.ClipRect.x,
                        cmd.ClipRect.w - cmd.ClipRect.y};
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
                frame_.indices.push_back(base + cmd.VtxOffset +
                                         list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)]);
            frame_.commands.push_back(out);
        }
    }
}

void DebugConsole::onUpdate(float) {
    ensureContext();
    ContextScope scope(context_);
    // Input goes in before NewFrame, which reads it, and Render has to finish the frame before
    // convert can fetch its draw data.
    pullLog();
    feedInput();
    ImGui::NewFrame();
    buildWindow();
    ImGui::Render();
    convert();
}

void DebugConsole::populate(const eng::DrawContext& ctx) {
    eng::DrawList2D& out = ctx.out;
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    const uint32_t firstIndex = static_cast<uint32_t>(out.indices.size());
    // Other graphics may already be in the list, so vertex numbers and first indices are shifted
    // by what is there. frame_ itself is not changed and can be appended again.
    out.vertices.insert(out.vertices.end(), frame_.vertices.begin(), frame_.vertices.end());
    for (uint32_t i : frame_.indices)
        out.indices.push_back(base + i);
    for (eng::DrawCmd2D c : frame_.commands) {
        c.firstIndex += firstIndex;
        out.commands.push_back(c);
    }
}

bool DebugConsole::hitTest(eng::Vec2, const eng::Rect&) const {
    // Only the console window takes presses; the game goes on being playable around it.
    const eng::Vec2 p = engine().input().pointerPosition();
    // The arguments are ignored because windowRect_ is in screen pixels, like the pointer. It is
    // the window as last built, all zeros before the first update.
    return p.x >= windowRect_.x && p.y >= windowRect_.y && p.x <= windowRect_.x + windowRect_.z &&
           p.y <= windowRect_.y + windowRect_.w;
}

} // namespace Quorrel

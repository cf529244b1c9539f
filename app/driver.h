#pragma once
// The automation driver: one JSON request per line in, one JSON answer per line out.
// Layers add their own commands, predicates, state and lookup roots, so the protocol
// grows with the game without this file knowing the game.
#include <functional>
#include <istream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/object.h"

namespace app {

// Thrown by handlers for a bad argument; the answer becomes ok:false with the message.
struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Driver {
  public:
    // A request line is at most this long and nests at most this deep.
    static constexpr size_t kMaxLineBytes = 1 << 20;
    static constexpr int kMaxDepth = 64;

    using Handler = std::function<void(const eng::Json& request, eng::Json& answer)>;
    // Holds for the predicate's value (the value under its key in the predicate object).
    using Predicate = std::function<bool(const eng::Json& value)>;
    using StateProvider = std::function<void(eng::Json& state)>;
    using RootSource = std::function<void(std::vector<eng::SceneObject*>& roots)>;
    // Adds fields to a "find" answer for an object (screen position, text, ...).
    using FindDetail = std::function<void(eng::SceneObject& object, eng::Json& answer)>;

    void addCommand(const std::string& name, Handler handler) { commands_[name] = std::move(handler); }
    void addPredicate(const std::string& key, Predicate p) { predicates_[key] = std::move(p); }
    void addState(StateProvider p) { state_.push_back(std::move(p)); }
    void addRoots(RootSource s) { roots_.push_back(std::move(s)); }
    void addFindDetail(FindDetail d) { findDetails_.push_back(std::move(d)); }

    // Answers one request line (without the newline) with valid JSON. Never throws.
    std::string handle(std::string_view line);
    // The answer to a line longer than kMaxLineBytes.
    static std::string tooLongAnswer();

    // --- for handlers
    bool holds(const eng::Json& predicate) const; // throws DriverError on an unknown key
    void fillState(eng::Json& state) const;
    // The object at PATH (first name: a root by name, or * for every root); null if none.
    // With allowInactive, an inactive match is returned when no active one exists.
    eng::SceneObject* resolve(std::string_view path, bool allowInactive = false) const;
    void describe(eng::SceneObject& object, eng::Json& answer) const;

    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

  private:
    std::map<std::string, Handler> commands_;
    std::map<std::string, Predicate> predicates_;
    std::vector<StateProvider> state_;
    std::vector<RootSource> roots_;
    std::vector<FindDetail> findDetails_;
    bool quit_ = false;
};

enum class LineRead { Line, TooLong, End };
// Reads one line without its newline, keeping at most Driver::kMaxLineBytes of it (the
// rest is skipped); End once the input is over.
LineRead readRequestLine(std::istream& in, std::string& line);

// Argument readers that throw DriverError with a message naming the command and field.
int argInt(const eng::Json& req, const char* field, int min, int max);
double argNumber(const eng::Json& req, const char* field, double min, double max);
std::string argString(const eng::Json& req, const char* field);
const eng::Json& argObject(const eng::Json& req, const char* field);
bool hasArg(const eng::Json& req, const char* field);

} // namespace app

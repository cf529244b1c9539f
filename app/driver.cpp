/*
 * Turns one request line into one answer line. Driver::handle parses the line, finds the handler
 * under 'cmd' and runs it on an answer that already says ok; a handler fails by throwing, and
 * handle makes a refusal of that. The argument readers throw DriverError themselves, so handlers
 * use their results unchecked. Handlers call back into holds, fillState, resolve and describe,
 * which walk what was registered earlier through the add functions.
 */
#include "app/driver.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/object_path.h"

namespace app {

using eng::Json;

namespace {

// Names the command in error messages; a request without a string 'cmd' gets a neutral word, so
// building the message cannot itself fail.
std::string commandOf(const Json& req) {
    auto it = req.find("cmd");
    return it != req.end() && it->is_string() ? it->get<std::string>() : std::string("request");
}

std::string describeType(const Json& v) {
    return v.type_name();
}

// Answers quote requests, names and log lines that need not be valid UTF-8; a bad byte
// is replaced rather than failing the dump.
std::string answerText(const Json& answer) {
    // Indent -1 keeps the dump on one line, and newlines inside strings are escaped, so an answer
    // never breaks the one-line protocol.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json refusal(const std::string& error) {
    return {{"ok", false}, {"error", error}};
}

} // namespace

// A null counts as not given, so an optional field sent as null takes the handler's default, while
// the readers below refuse it as the wrong type.
bool hasArg(const Json& req, const char* field) {
    return req.contains(field) && !req[field].is_null();
}

int argInt(const Json& req, const char* field, int min, int max) {
    const std::string cmd = commandOf(req);
    if (!req.contains(field)) throw DriverError(cmd + ": missing '" + field + "'");
    // operator[] on a const Json needs the key to exist, which is why the contains check comes
    // first here and in the other readers.
    const Json& v = req[field];
    if (!v.is_number()) throw DriverError(cmd + ": '" + field + "' must be a number, not " + describeType(v));
    const double d = v.get<double>();
    // The value is read as a double, so 5.0 passes as 5 and 2.5 is refused. The range check also
    // keeps the cast below within int.
    if (d != std::floor(d) || d < min || d > max)
        throw DriverError(cmd + ": '" + field + "' must be an integer from " + std::to_string(min) + " to " +
                          std::to_string(max));
    return static_cast<int>(d);
}

double argNumber(const Json& req, const char* field, double min, double max) {
    const std::string cmd = commandOf(req);
    if (!req.contains(field)) throw DriverError(cmd + ": missing '" + field + "'");
    const Json& v = req[field];
    if (!v.is_number()) throw DriverError(cmd + ": '" + field + "' must be a number, not " + describeType(v));
    const double d = v.get<double>();
    // Both bounds are allowed. NaN would slip through the two comparisons, hence the isfinite
    // test.
    if (!std::isfinite(d) || d < min || d > max)
        throw DriverError(cmd + ": '" + field + "' must be from " + Json(min).dump() + " to " +
                          Json(max).dump());
    return d;
}

std::string argString(const Json& req, const char* field) {
    const std::string cmd = commandOf(req);
    if (!req.contains(field)) throw DriverError(cmd + ": missing '" + field + "'");
    const Json& v = req[field];
    if (!v.is_string()) throw DriverError(cmd + ": '" + field + "' must be a string, not " + describeType(v));
    return v.get<std::string>();
}

// The result refers into req, so it must not outlive the request.
const Json& argObject(const Json& req, const char* field) {
    const std::string cmd = commandOf(req);
    if (!req.contains(field)) throw DriverError(cmd + ": missing '" + field + "'");
    const Json& v = req[field];
    if (!v.is_object())
        throw DriverError(cmd + ": '" + field + "' must be an object, not " + describeType(v));
    return v;
}

std::string Driver::handle(std::string_view line) {
    // Checked before parsing, so an oversized line costs no parse.
    if (line.size() > kMaxLineBytes) return tooLongAnswer();
    eng::JsonProblem problem;
    auto req = eng::parseJson(line, problem, kMaxDepth);
    if (!req) return answerText(refusal("request is not JSON: " + problem.message));
    if (!req->is_object())
        return answerText(refusal("request must be a JSON object, not " + describeType(*req)));
    auto cmdIt = req->find("cmd");
    if (cmdIt == req->end() || !cmdIt->is_string())
        return answerText(refusal("request needs a string 'cmd'"));
    const std::string cmd = cmdIt->get<std::string>();
    auto h = commands_.find(cmd);
    if (h == commands_.end()) return answerText(refusal("unknown command '" + cmd + "'"));
    Json answer = Json::object();
    answer["ok"] = true;
    try {
        // The handler only adds its fields. DriverError is caught before std::exception, its base,
        // because its messages already name the command and the others get the name put in front.
        h->second(*req, answer);
    } catch (const DriverError& e) {
        // The whole answer is replaced, so fields written before the throw do not leak into a
        // refusal.
        answer = refusal(e.what());
    } catch (const std::exception& e) {
        answer = refusal(cmd + " failed: " + e.what());
    }
    return answerText(answer);
}

std::string Driver::tooLongAnswer() {
    return answerText(refusal(fmt::format("request is longer than {} bytes", kMaxLineBytes)));
}

// An empty line gives Line with empty text, which tells it apart from End. Input that stops
// without a last newline still gives its text as a Line, and the next call gives End.
LineRead readRequestLine(std::istream& in, std::string& line) {
    line.clear();
    bool tooLong = false;
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        if (c == '\n') return tooLong ? LineRead::TooLong : LineRead::Line;
        // A line of exactly kMaxLineBytes is kept whole; one more byte makes it TooLong. Reading
        // on to the newline lets the next call start at a fresh request.
        if (line.size() < Driver::kMaxLineBytes)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true; // the rest of the line is read and dropped
    }
    if (tooLong) return LineRead::TooLong;
    return line.empty() ? LineRead::End : LineRead::Line;
}

// The keys are joined by "and": the first predicate that is false ends the check, and keys after
// it are not looked at.
bool Driver::holds(const Json& predicate) const {
    if (!predicate.is_object() || predicate.empty())
        throw DriverError("until: 'predicate' must be a non-empty object");
    for (auto it = predicate.begin(); it != predicate.end(); ++it) {
        auto p = predicates_.find(it.key());
        if (p == predicates_.end()) {
            // Modifier keys belong to the predicate they qualify ("active" with "path").
            if (it.key() == "active") continue;
            throw DriverError("until: unknown predicate '" + it.key() + "'");
        }
        // A predicate sees just its own value, so "path" is handed its modifier too:
        // {"path":"HUD/Play","active":false} arrives as both fields, and without "active" it
        // arrives as true.
        if (it.key() == "path") {
            Json v = {{"path", it.value()}, {"active", predicate.value("active", true)}};
            if (!p->second(v)) return false;
        } else if (!p->second(it.value())) {
            return false;
        }
    }
    return true;
}

void Driver::fillState(Json& state) const {
    for (const auto& p : state_)
        p(state);
}

eng::SceneObject* Driver::resolve(std::string_view path, bool allowInactive) const {
    std::vector<std::string> names = eng::splitPath(path);
    if (names.empty()) return nullptr;
    // Gathered afresh on each call, since scenes and screens come and go between requests.
    std::vector<eng::SceneObject*> roots;
    for (const auto& s : roots_)
        s(roots);
    const std::string first = names.front();
    names.erase(names.begin());
    for (eng::SceneObject* r : roots) {
        if (first != "*" && r->name() != first) continue;
        if (first != "*" && names.empty()) return r;
        if (first == "*" && names.size() == 1 && r->name() == names.front() && r->activeInHierarchy())
            return r;
        if (eng::SceneObject* f = eng::findBelow(*r, names)) return f;
    }
    if (!allowInactive) return nullptr;
    // A second pass rather than a looser first one, so an active match under a later root wins
    // over an inactive one under an earlier root. A root named alone has already returned above.
    for (eng::SceneObject* r : roots) {
        if (first != "*" && r->name() != first) continue;
        if (first == "*" && names.size() == 1 && r->name() == names.front()) return r;
        if (eng::SceneObject* f = eng::findBelow(*r, names, true)) return f;
    }
    return nullptr;
}

void Driver::describe(eng::SceneObject& object, Json& answer) const {
    const eng::Vec3 p = object.position();
    answer["active"] = object.activeInHierarchy();
    answer["position"] = {p.x, p.y, p.z};
    Json comps = Json::array();
    for (size_t i = 0; i < object.componentCount(); ++i)
        comps.push_back(eng::componentTypeName(*object.component(i)));
    answer["components"] = comps;
    // Run last and on the same answer, so a detail can add to the fields above or replace them.
    for (const auto& d : findDetails_)
        d(object, answer);
}

} // namespace app

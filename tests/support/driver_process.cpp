/*
 * Starts the game as a child process with its standard input and output on two pipes, and talks to
 * it one line at a time. request() dumps its JSON into send(), which writes the line and takes the
 * next line the child prints as the answer; the other commands are built on request(). Only order
 * ties an answer to its request, so calls must not overlap. finish() closes the child's input and
 * then waits for it to exit, and the destructor does the same for a child still running.
 */
#include "support/driver_process.h"

#include <algorithm>
#include <filesystem>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

std::string gameBinary() {
    return std::string(QUORREL_BINARY_DIR) + "/app/quorrel";
}

std::string freshDataDir(const std::string& name) {
    const std::filesystem::path p = std::filesystem::path(QUORREL_BINARY_DIR) / "test-data" / name;
    std::filesystem::remove_all(p);
    // The folder of an earlier run is removed first, so a second call with the same name empties
    // what the first caller still uses.
    std::filesystem::create_directories(p);
    return p.string();
}

std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // The "=" is part of the match: without it an extra "HOMEPAGE=x" would also drop HOME.
        const bool replaced = std::any_of(extra.begin(), extra.end(),
                                          [&](const std::string& x) { return x.rfind(name + "=", 0) == 0; });
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

DriverProcess::DriverProcess(const std::vector<std::string>& args, const DriverProcessDef& def) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    // --offscreen in args takes the place of --headless (they exclude each other).
    const bool offscreen = std::find(args.begin(), args.end(), "--offscreen") != args.end();
    std::vector<std::string> all{gameBinary(), "--driver"};
    if (!offscreen && !def.windowed) all.push_back("--headless");
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of all, which must not change or go away before the
    // spawn.
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&fa, fromChild[1], 1);
    // Were the child to keep a copy of the write end of its own input, it would not see the input
    // end when finish() closes ours.
    posix_spawn_file_actions_addclose(&fa, toChild[1]);
    posix_spawn_file_actions_addclose(&fa, fromChild[0]);
    const std::string errors = def.stderrPath.empty() ? std::string("/dev/null") : def.stderrPath;
    posix_spawn_file_actions_addopen(&fa, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> env = environmentWith(def.env);
    // The leak checker's end-of-run pass cannot stop the GL driver's worker threads in an
    // offscreen child ("LeakSanitizer has encountered a fatal error"): such a child runs
    // without it; the headless runs keep the leak check of the game's code.
    if (offscreen) {
        auto asan = std::find_if(env.begin(), env.end(),
                                 [](const std::string& e) { return e.starts_with("ASAN_OPTIONS="); });
        if (asan != env.end())
            *asan += ":detect_leaks=0";
        else
            env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    }
    // Taken only after the last change to env, since adding an entry can move the strings.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&fa);
    // The parent drops the child's ends, so that read() in send() reports the end once the child
    // has gone instead of blocking.
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    // Holds for the whole test process: writing to a child that has exited then fails, and send()
    // returns empty, instead of the signal ending the test.
    signal(SIGPIPE, SIG_IGN);
}

DriverProcess::~DriverProcess() {
    if (pid_ > 0) {
        finish();
    }
    if (out_ >= 0) close(out_);
}

std::string DriverProcess::send(const std::string& line) {
    if (in_ < 0) return {};
    const std::string l = line + "\n";
    if (write(in_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return {};
    for (;;) {
        // One read can bring part of a line or more than one; what follows the newline stays in
        // buffer_ for the next call.
        const size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string answer = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return answer;
        }
        char chunk[65536];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) return {};
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

eng::Json DriverProcess::request(const eng::Json& req) {
    const std::string answer = send(req.dump());
    auto j = eng::parseJson(answer);
    return j ? *j : eng::Json{{"ok", false}, {"error", "no answer"}, {"raw", answer}};
}

bool DriverProcess::until(const eng::Json& predicate, double timeout) {
    return request({{"cmd", "until"}, {"predicate", predicate}, {"timeout", timeout}}).value("met", false);
}

eng::Json DriverProcess::state() {
    return request({{"cmd", "state"}});
}

eng::Json DriverProcess::mode() {
    return state().value("mode", eng::Json::object());
}

void DriverProcess::step(int frames) {
    request({{"cmd", "step"}, {"frames", frames}});
}

std::string DriverProcess::click(const std::string& path) {
    const eng::Json a = request({{"cmd", "click"}, {"target", path}});
    return a.value("ok", false) ? std::string() : a.value("error", std::string("no answer"));
}

int DriverProcess::finish() {
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    // Marks the child as collected, so a later finish(), or the destructor, does not wait for it
    // again.
    pid_ = -1;
    // A child ended by a signal gives 128 plus its number, as shells report it: signal 9 gives
    // 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace testing_support

/*
 * Starts Xvfb as a child process and runs xdotool against it, both through one spawn helper that
 * sends unwanted streams to /dev/null. The constructor passes the write end of a pipe to the
 * server and waits to read a display number back; that number becomes the DISPLAY of later xdotool
 * calls. A failed start leaves the display empty and a reason in the error text. The destructor
 * stops the server and reaps it.
 */
#include "support/x_server.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/driver_process.h"

namespace testing_support {

namespace {

// Spawns argv (a program on PATH) with env, its standard output to outFd (-1: none).
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int outFd,
            int keepFd = -1) {
    // posix_spawnp takes mutable, null-terminated char* arrays, so these copies own the text and
    // must outlive the call.
    std::vector<std::string> a = args, e = env;
    std::vector<char*> argv, envp;
    for (auto& s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : e)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    // With outFd -1 the child's output is discarded; keepFd names a descriptor the child uses by
    // number, so it is not moved onto output.
    if (outFd >= 0 && outFd != keepFd)
        posix_spawn_file_actions_adddup2(&fa, outFd, 1);
    else
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

} // namespace

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

XServer::XServer(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe";
        return;
    }
    // Xvfb writes the display number it took to the descriptor it is given.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
                 environmentWith({}), -1, fds[1]);
    // The parent's write end must go, or the read below would see no end of file if Xvfb exits
    // without answering.
    close(fds[1]);
    if (pid_ <= 0) {
        close(fds[0]);
        error_ = "Xvfb could not be started";
        return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    // The server answers once it listens; 20 s covers a loaded machine.
    while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // pid_ stays set here, so the destructor still ends the server.
    if (number.empty()) {
        error_ = "Xvfb did not report its display";
        return;
    }
    display_ = ":" + number;
}

XServer::~XServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

int XServer::xdotool(const std::vector<std::string>& args, std::string* out) const {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = spawn(all, environmentWith({"DISPLAY=" + display_}), fds[1]);
    close(fds[1]);
    std::string text;
    char buf[256];
    // Reads to the end before waitpid: a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    if (pid <= 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testing_support

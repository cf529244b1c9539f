#pragma once
// Collects the log lines written while it lives, so a test can check that bad data was
// reported.
#include <string>
#include <string_view>

#include "engine/core/log.h"

class LogCapture {
  public:
    bool contains(std::string_view text) const {
        for (const eng::log::Line& line : eng::log::since(start_))
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
    size_t count() const { return eng::log::since(start_).size(); }
    std::string all() const {
        std::string out;
        for (const eng::log::Line& line : eng::log::since(start_))
            out += line.text + "\n";
        return out;
    }

  private:
    uint64_t start_ = eng::log::nextSeq();
};

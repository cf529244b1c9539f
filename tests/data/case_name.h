#pragma once
// Test names for parameterised cases from the case's `name` field (letters and digits kept,
// everything else becomes "_").
#include <cctype>
#include <string>

#include <gtest/gtest.h>

struct CaseName {
    template <typename P> std::string operator()(const testing::TestParamInfo<P>& p) const {
        std::string n = p.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    }
};

// What the library prints.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// Standard output during the action.
template <class Action>
std::string captured_output(Action action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// The codes reported during the action, in order and separated by blanks: "UVX_1 UVX_0".
template <class Action>
std::string reported_codes(Action action) {
    std::istringstream lines(captured_output(action));
    std::string codes;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\", line ") == std::string::npos) continue;
        codes += (codes.empty() ? "" : " ") + line.substr(line.rfind(": ") + 2);
    }
    return codes;
}

#include "support/TestApp.hpp"

#include <algorithm>

#include "platform/core/Globals.hpp"

namespace testing_support {

TestApp::TestApp() : clock_(std::make_shared<platform::VirtualClock>()) {
    gv::resetGlobals();
    previousSink_ = platform::setConsoleSink(
        [this](std::string_view line) { printed_.emplace_back(line); });
    runtime_ = std::make_unique<platform::Runtime>(clock_);
}

TestApp::~TestApp() {
    gv::resetGlobals();
    runtime_.reset();
    platform::setConsoleSink(std::move(previousSink_));
}

bool TestApp::printedLine(const std::string& line) const {
    return std::find(printed_.begin(), printed_.end(), line) != printed_.end();
}

bool TestApp::printedContaining(const std::string& part) const {
    return std::any_of(printed_.begin(), printed_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace testing_support

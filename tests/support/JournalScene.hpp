#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Table.hpp"
#include "platform/scene/Scene.hpp"

namespace testing_support {

// A scene that writes each of its events down as one line ("home show did", "home overlayBegan
// Settings") and lets its subclass build its content when created.
class JournalScene : public platform::Scene {
public:
    JournalScene(std::string label, std::vector<std::string>& journal)
        : label_(std::move(label)), journal_(journal) {}

protected:
    void sceneEvent(const gv::TablePtr& event) override {
        std::string line = label_ + " " + event->stringOr("name", "");
        if (auto phase = event->string("phase")) line += " " + *phase;
        if (auto other = event->string("sceneName")) line += " " + *other;
        journal_.push_back(line);
        if (event->stringOr("name", "") == "create") created(event);
    }
    virtual void created(const gv::TablePtr& event) = 0;

private:
    std::string label_;
    std::vector<std::string>& journal_;
};

}  // namespace testing_support

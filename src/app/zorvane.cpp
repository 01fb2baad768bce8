#include <exception>
#include <string>

#include "platform/app/Application.hpp"
#include "platform/core/Console.hpp"

int main(int argc, char** argv) {
    std::string error;
    auto options = platform::parseLaunchOptions(argc, argv, &error);
    if (!options) {
        platform::print("zorvane: " + error);
        platform::print(
            "usage: zorvane [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] "
            "[--size WxH] [--fixed-step]");
        return 2;
    }
    try {
        platform::Application application(*options);
        return application.run(nullptr);
    } catch (const std::exception& e) {
        platform::print(std::string("zorvane: ") + e.what());
        return 1;
    }
}

/*
 * Sends each printed line to the installed sink without a newline, or, when no sink is set, to
 * standard output with a newline and a flush.
 */
#include "platform/core/Console.hpp"

#include <cstdio>

namespace platform {

namespace {
ConsoleSink& currentSink() {
    // Built on first use, so a print made during another file's static initialisation finds it
    // ready.
    static ConsoleSink sink;
    return sink;
}
}  // namespace

void print(std::string_view line) {
    const auto& sink = currentSink();
    if (sink) {
        sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

ConsoleSink setConsoleSink(ConsoleSink sink) {
    ConsoleSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

}  // namespace platform
